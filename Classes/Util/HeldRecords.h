#pragma once

#include <span>

// Every record the app holds from the server, with the operations of
// HttpClientUtil that read it and those that write it, the rule that orders
// their answers and the class that keeps it; then (HeldRecords.cpp) every
// other operation, with the reason its answer needs no order.
//
// Each record is a type, held::<Tag>. An operation that reads or writes a
// record takes a ticket of that record (Util/RecordTickets.h: Read<Tag> or
// Write<Tag>), and only the order of the record's rule hands tickets out:
//
// - ReadsAndWrites (RecordOrder<Tag, Value>): reads and writes are numbered in
//   one order; the newest accepted read decides, and a read asked before an
//   accepted write keeps what the write changed (or is dropped, for a write
//   that is the whole record). Where the newest request fails, the last
//   accepted answer decides; a write the server did not take changes nothing.
// - NewestRead (NewestAnswer<Tag>): the app only reads it; the newest
//   accepted answer decides, and where the newest request fails the last
//   accepted one does.
// - Paged (PageCursor<Page, Tag...>): a paged list; a reload supersedes every
//   page still out, a next page is taken only when it follows the rows shown,
//   and a page asked before an accepted write is taken with that write's
//   change over it.
// - OneAtATime (NewestLoad<Tag>): one load on its way at a time, or a new
//   one supersedes it; only the newest load's answer is used.
//
// So a request outside its record's order, with another record's ticket or
// with a read's ticket for a write does not build. The operation table
// (Network/Endpoints.h) names the ticket each operation takes; a test holds
// the two tables to each other. Plain constant data.
//
// VELAMOR_HELD_RECORDS(RECORD): RECORD(Tag, name, Rule, reads, writes, keptBy)
// clang-format off
#define VELAMOR_HELD_RECORDS(RECORD)                                                          \
    /* The session's own records. */                                                          \
    RECORD(OwnRecord, "own record", ReadsAndWrites, "getUserSelf", "updateUser",              \
           "UsersManager (the own album reads it too, through the session)")                  \
    RECORD(PrivacySwitches, "privacy switches", ReadsAndWrites, "getPrivacy", "setPrivacy",   \
           "UsersManager")                                                                    \
    RECORD(RadarConfirmation, "radar confirmation", NewestRead, "getRadarConfirm", "",        \
           "UsersManager (the tab frame reads it through the session as it is built)")        \
    RECORD(WelcomeRecommendations, "welcome recommendations", OneAtATime, "getPk", "",        \
           "UsersManager for the kept list; PKNormal and PKMulti for their own copy")         \
    /* Records of one screen. */                                                              \
    RECORD(Integrity, "integrity", NewestRead, "getHonest", "", "Credit")                     \
    RECORD(QuestionSet, "question set", ReadsAndWrites, "getQuesAndQuesCategory",             \
           "saveQuestion",                                                                    \
           "ZDResetQuestionInfoController; the category picker it opens saves in its order")  \
    RECORD(VoiceGreeting, "voice greeting", ReadsAndWrites, "getVoiceRingMessages",           \
           "setVoiceRingMessage", "RecordVoiceViewController")                                \
    RECORD(MemberProfile, "member profile", NewestRead, "getUser", "",                        \
           "UserDetails, UserDetails2 (each its own member)")                                 \
    RECORD(GiftDetails, "gift details", NewestRead, "getGiftDesc", "",                        \
           "Custom2ViewController")                                                           \
    RECORD(OwnAlbum, "own album", ReadsAndWrites, "getAlbum", "uploadPhotos,deleteAlbums",    \
           "AlbumViewController; the photo pager and the gallery each their own copy")        \
    /* Paged lists. */                                                                        \
    RECORD(ConversationList, "conversation list", Paged, "getMessages", "deleteMessages",     \
           "Messages")                                                                        \
    RECORD(FollowList, "follow list", Paged, "getFollows", "deleteFollowers", "Messages")     \
    RECORD(Conversation, "conversation", Paged, "getChatMessages",                            \
           "chat,sendImageAndAudio,deleteChatMessage",                                        \
           "MessagerViewController (its cells and burn pictures write through it), "          \
           "MessageUser")                                                                     \
    RECORD(GiftsReceived, "gifts received", Paged, "getUsersGifts", "",                       \
           "MyGiftListViewController")                                                        \
    RECORD(GiftsGiven, "gifts given", Paged, "getUserSendGifts", "",                          \
           "MyGiftListViewController")                                                        \
    RECORD(GiftShop, "gift shop", Paged, "getShopGifts", "", "GiftShopViewController")        \
    RECORD(CategoryQuestions, "category questions", Paged, "getQuesCategoryList", "",         \
           "ZDSelectQuestionController")                                                      \
    RECORD(SearchResults, "search results", Paged, "getSearch", "", "Search")                 \
    /* Lists loaded one at a time. */                                                         \
    RECORD(DestinyList, "destiny list", OneAtATime, "getFate", "",                            \
           "Fate, PhotoStack, ChoosePersonViewController (through FatePages)")                \
    RECORD(RadarList, "radar list", OneAtATime, "getRadar", "", "NearbyRadarScreen")          \
    RECORD(ShakeResult, "shake result", OneAtATime, "getShake", "", "Shake")                  \
    RECORD(Visitors, "visitors", OneAtATime, "getVisit", "", "UserCenterVisit")               \
    RECORD(FollowersOfMe, "followers of me", OneAtATime, "getFollowsMe", "", "FollowersMe")   \
    RECORD(Notices, "notices", OneAtATime, "getNotifies", "", "NotifyManager")
// clang-format on

class HeldRecords {
  public:
    enum class Rule { ReadsAndWrites, NewestRead, Paged, OneAtATime };

    struct Record {
        const char* name;
        Rule rule;
        const char* reads;   // operation names, separated by commas
        const char* writes;  // the same; "" when the app never writes it
        const char* keptBy;  // the classes that hold the record and its order
    };
    // An operation whose answer is no record the app holds: it goes to the
    // screen that sent it, once, and nothing read is ordered against it.
    struct Action {
        const char* operation;
        const char* why;
    };

    static std::span<const Record> records();
    static std::span<const Action> actions();
};

// One type per record of the list, naming it and its rule.
namespace held {

#define VELAMOR_HELD_RECORD_TYPE(Tag, recordName, recordRule, ...)               \
    struct Tag {                                                                 \
        static constexpr const char* name = recordName;                          \
        static constexpr HeldRecords::Rule rule = HeldRecords::Rule::recordRule; \
    };
VELAMOR_HELD_RECORDS(VELAMOR_HELD_RECORD_TYPE)
#undef VELAMOR_HELD_RECORD_TYPE

}  // namespace held
