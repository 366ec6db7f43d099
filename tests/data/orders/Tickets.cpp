// Requests of held records, compiled by the RecordTicketsBuild tests with one
// CASE each: case 0 builds, every other one must stop the compiler.
#include "Network/HttpClientUtil.h"
#include "Util/NewestAnswer.h"
#include "Util/NewestLoad.h"
#include "Util/PageCursor.h"
#include "Util/RecordOrder.h"

struct ModeUser;
struct ModeHonest;
struct ModeBase;

namespace {

Parameters parameters;

}  // namespace

#if CASE == 0  // each request with its order's ticket
void send() {
    NewestAnswer<held::Integrity> integrity;
    HttpClientUtil::getHonest(integrity.start(), parameters, {});
    RecordOrder<held::OwnRecord, int> own;
    HttpClientUtil::getUserSelf(own.read(), {});
    HttpClientUtil::updateUser(own.write(), parameters, {});
    PageCursor<int, held::ConversationList> conversations;
    HttpClientUtil::getMessages(conversations.reload(), parameters, {});
    HttpClientUtil::deleteMessages(conversations.write(), parameters, {});
    NewestLoad<held::DestinyList> destiny;
    HttpClientUtil::getFate(destiny.start(), parameters, {});
    HttpClientUtil::follow(parameters, {});
}
#elif CASE == 1  // another record's ticket
void send() {
    NewestAnswer<held::Integrity> integrity;
    HttpClientUtil::getUser(integrity.start(), parameters, {});
}
#elif CASE == 2  // a read's ticket for a write
void send() {
    RecordOrder<held::OwnRecord, int> own;
    HttpClientUtil::updateUser(own.read(), parameters, {});
}
#elif CASE == 3  // no ticket
void send() {
    HttpClientUtil::getHonest(parameters, {});
}
#elif CASE == 4  // a ticket made outside an order
void send() {
    HttpClientUtil::getHonest(Read<held::Integrity>(1), parameters, {});
}
#elif CASE == 5  // an order of another rule than its record's
NewestLoad<held::Integrity> loads;
#endif
