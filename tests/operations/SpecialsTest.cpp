// Operations with a particular of their own: ids in the path, the follow
// lists' fixed query, calls that send nothing but the signature, and the
// unsigned mobile-fare page.

#include <gtest/gtest.h>

#include "Core/AppConfig.h"
#include "Models/Account/ModeActivityMobile.h"
#include "Models/Discovery/ModeSearchResult.h"
#include "Models/Gifts/ModeGiftDesc.h"
#include "Models/ModeBase.h"
#include "Models/Profiles/ModeFollowManager.h"
#include "Models/Questions/ModeYFShow.h"
#include "OperationsTest.h"
#include "Tickets.h"

namespace {

using standin::Pairs;

// Sorts a copy so that key lists compare regardless of the order in which they were sent.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

class SpecialsTest : public OperationsTest {};

TEST_F(SpecialsTest, AnIdStaysOnePathSegment) {
    struct Case {
        const char* name;
        QString prefix;  // the address's path before the id
        std::function<void(const QString& id, Probe&)> call;
        QStringList keys;  // besides "ts" and "hash"
    };
    // deleteAlbums and getGiftDesc take the id directly, while the two list deletes read it from
    // 'uid' in Parameters, which is why only those expect 'uid' as a query key.
    const QList<Case> cases = {
        {"deleteFollowers",
         "/api/followers/",
         [](const QString& id, Probe& probe) {
             Parameters p{{QStringLiteral("uid"), id}};
             HttpClientUtil::deleteFollowers(testing_support::writeTicket<held::FollowList>(), p,
                                             probe.take<ModeBase>());
         },
         {"uid"}},
        {"deleteMessages",
         "/api/messages/",
         [](const QString& id, Probe& probe) {
             Parameters p{{QStringLiteral("uid"), id}};
             HttpClientUtil::deleteMessages(testing_support::writeTicket<held::ConversationList>(),
                                            p, probe.take<ModeBase>());
         },
         {"uid"}},
        {"deleteAlbums",
         "/api/albums/",
         [](const QString& id, Probe& probe) {
             HttpClientUtil::deleteAlbums(testing_support::writeTicket<held::OwnAlbum>(), id,
                                          probe.take<ModeBase>());
         },
         {}},
        {"getGiftDesc",
         "/api/gifts/",
         [](const QString& id, Probe& probe) {
             HttpClientUtil::getGiftDesc(testing_support::readTicket<held::GiftDetails>(), id,
                                         probe.take<ModeGiftDesc>());
         },
         {}},
    };
    // Each id carries a slash, a query and fragment, or a percent sign; sent raw, it would add
    // path segments or query keys or be decoded a second time.
    const QStringList ids = {QStringLiteral("12/../../users"), QStringLiteral("7?uid=1&x=2#frag"),
                             QStringLiteral("50%25 off")};
    // Ids that would name the collection or its parent are not sent at all.
    const QStringList refused = {QString(), QStringLiteral("."), QStringLiteral("..")};
    for (const Case& c : cases) {
        for (const QString& id : ids) {
            SCOPED_TRACE(std::string(c.name) + " " + id.toStdString());
            service().clearRequests();
            Probe probe;
            c.call(id, probe);
            ASSERT_TRUE(waitFor(probe));
            EXPECT_TRUE(probe.hasRecord);

            const auto request = service().lastRequest();
            ASSERT_TRUE(request.rawPath.startsWith(c.prefix));
            // rawPath is the still-encoded path, so a '/' after the prefix would mean the id was
            // split into segments; path is decoded and must give back the id exactly, e.g. "50%25
            // off".
            EXPECT_FALSE(request.rawPath.mid(c.prefix.size()).contains(QLatin1Char('/')));
            EXPECT_EQ(request.path, c.prefix + id);
            // Exact key set, so the "?uid=1&x=2" inside an id must not leak in as keys; the two
            // id-taking calls expect only ts and hash.
            EXPECT_EQ(sorted(request.paramKeys()), sorted(c.keys + QStringList{"ts", "hash"}));
            EXPECT_TRUE(request.signatureOk);
        }
        // A refused id must still reach the completion once, with an error and no record.
        for (const QString& id : refused) {
            SCOPED_TRACE(std::string(c.name) + " refused '" + id.toStdString() + "'");
            service().clearRequests();
            Probe probe;
            c.call(id, probe);
            ASSERT_TRUE(waitFor(probe));
            // A further 50 ms of waiting after the first completion catches a second completion or
            // a late request that would otherwise go unseen.
            testing_support::spin(50);
            EXPECT_EQ(probe.calls, 1);
            EXPECT_FALSE(probe.hasRecord);
            EXPECT_TRUE(probe.error.has_value());
            EXPECT_EQ(service().requestCount(), 0);
        }
    }
}

TEST_F(SpecialsTest, AnAbsentUidGoesAsTheNullTextInThePathAndTheQuery) {
    const QList<std::pair<const char*, std::function<void(Parameters&, Probe&)>>> operations = {
        {"/api/followers/",
         [](Parameters& p, Probe& probe) {
             HttpClientUtil::deleteFollowers(testing_support::writeTicket<held::FollowList>(), p,
                                             probe.take<ModeBase>());
         }},
        {"/api/messages/", [](Parameters& p, Probe& probe) {
             HttpClientUtil::deleteMessages(testing_support::writeTicket<held::ConversationList>(),
                                            p, probe.take<ModeBase>());
         }}};
    for (const auto& [prefix, op] : operations) {
        SCOPED_TRACE(prefix);
        service().clearRequests();
        // A null QVariant as uid is expected as the text "(null)" both as the last path segment
        // and as the 'uid' query value, with the signature verifying over it.
        Parameters parameters{{QStringLiteral("uid"), QVariant()}};
        Probe probe;
        op(parameters, probe);
        ASSERT_TRUE(waitFor(probe));
        const auto request = service().lastRequest();
        EXPECT_EQ(request.path, QLatin1String(prefix) + QStringLiteral("(null)"));
        EXPECT_EQ(request.param(QStringLiteral("uid")), QStringLiteral("(null)"));
        EXPECT_TRUE(request.signatureOk);
    }
}

TEST_F(SpecialsTest, FollowListsSendTheFixedPageQueryBeforeTheSignedParameters) {
    struct Case {
        const char* name;
        QString path;
        std::function<void(Parameters&, HttpClientUtil::Completion<ModeFollowManager>)> op;
    };
    const QList<Case> cases = {
        {"getFollows", "/api/followers",
         [](Parameters& p, HttpClientUtil::Completion<ModeFollowManager> completion) {
             HttpClientUtil::getFollows(testing_support::readTicket<held::FollowList>(), p,
                                        std::move(completion));
         }},
        {"getFollowsMe", "/api/followers/list",
         [](Parameters& p, HttpClientUtil::Completion<ModeFollowManager> completion) {
             HttpClientUtil::getFollowsMe(testing_support::readTicket<held::FollowersOfMe>(), p,
                                          std::move(completion));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        Parameters parameters{{QStringLiteral("page"), QStringLiteral("2")},
                              {QStringLiteral("per_page"), QStringLiteral("60")}};
        Probe probe;
        c.op(parameters, probe.take<ModeFollowManager>());
        ASSERT_TRUE(waitFor(probe));

        const auto request = service().lastRequest();
        EXPECT_EQ(request.path, c.path);
        // At least six pairs: the two fixed ones, the caller's two, and the signature's.
        ASSERT_GE(request.query.size(), 6);
        // The fixed page=1 and per_page=200 come first whatever page and per_page the caller
        // passed, and the caller's values still follow in the signed part.
        EXPECT_EQ(request.query.mid(0, 2), (Pairs{{"page", "1"}, {"per_page", "200"}}));
        const Pairs signedPart = request.query.mid(2);
        EXPECT_TRUE(signedPart.contains(QPair<QString, QString>("page", "2")));
        EXPECT_TRUE(signedPart.contains(QPair<QString, QString>("per_page", "60")));
        // Only the part after the fixed pairs is checked against the configured salt, so the fixed
        // pairs stay outside the signature.
        EXPECT_TRUE(standin::verifySignature(signedPart, AppConfig::instance().signatureSalt()));
    }
}

TEST_F(SpecialsTest, CallsWithoutCallerDataSendOnlyTheSignature) {
    struct Case {
        const char* name;
        const char* verb;
        std::function<void(Probe&)> call;
    };
    const QList<Case> cases = {
        {"getSearch without a dictionary", "GET",
         [](Probe& probe) {
             // getSearch takes no Parameters at all and sendPushNotfication gets an empty map;
             // both must still send ts and hash, one by GET and one by POST.
             HttpClientUtil::getSearch(testing_support::readTicket<held::SearchResults>(),
                                       probe.take<ModeSearchResult>());
         }},
        {"sendPushNotfication", "POST",
         [](Probe& probe) {
             Parameters empty;
             HttpClientUtil::sendPushNotfication(empty, probe.take<ModeYFShow>());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        Probe probe;
        c.call(probe);
        ASSERT_TRUE(waitFor(probe));
        const auto request = service().lastRequest();
        EXPECT_EQ(request.method, QLatin1String(c.verb));
        EXPECT_EQ(sorted(request.paramKeys()), (QStringList{"hash", "ts"}));
        EXPECT_TRUE(request.signatureOk);
    }
}

TEST_F(SpecialsTest, TheMobileFarePageGetsExactlyTheCallersKeysUnsigned) {
    Parameters parameters;
    Probe probe;
    // This answer for the fare path takes the place of the kAnswer fallback, giving error 0 and a
    // url so that a record is produced.
    service().answer(QStringLiteral("POST"), QStringLiteral("/m/advertisements/mobile_fare"),
                     standin::Reply::json(R"({"error":0,"url":"http://example.test/fare"})"));
    HttpClientUtil::getActivityMobile(parameters, probe.take<ModeActivityMobile>());
    ASSERT_TRUE(waitFor(probe));
    EXPECT_TRUE(probe.hasRecord);
    // Unlike the signed calls, the caller's map is left as it was, and with no caller keys the
    // body stays empty.
    EXPECT_TRUE(parameters.isEmpty());

    const auto request = service().lastRequest();
    EXPECT_EQ(request.method, QStringLiteral("POST"));
    EXPECT_TRUE(request.body.isEmpty());
    EXPECT_FALSE(request.hasSignature);
}

TEST_F(SpecialsTest, UpdateLocationDropsTheAnswerAndAnyFailure) {
    // A failing answer, then no server at all: nothing reaches anyone.
    service().setFallback(standin::Reply::json("oops", 500));
    Parameters first{{QStringLiteral("latitude"), QStringLiteral("31.230416")},
                     {QStringLiteral("longitude"), QStringLiteral("121.473701")}};
    HttpClientUtil::updateLocation(first);
    ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() == 1; }));

    AppConfig::instance().setValue(QStringLiteral("api/base_url"), refusedBaseUrl());
    Parameters second = first;
    HttpClientUtil::updateLocation(second);
    // 200 ms of event processing gives the refused connection time to fail, after which the count
    // must still be one.
    testing_support::spin(200);
    EXPECT_EQ(service().requestCount(), 1);
    // The caller's map gains 'hash' even though the connection is refused.
    EXPECT_TRUE(second.contains(QStringLiteral("hash")));
}

}  // namespace
