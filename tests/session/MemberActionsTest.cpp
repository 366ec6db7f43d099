#include <QFile>
#include <QJsonDocument>

#include "Platform/Views/View.h"
#include "SessionFixture.h"

using standin::Reply;

namespace {

// A file that does not open marks the test failed but goes on. A failed decode gives a default
// ModeUser, which the key and nickname checks then catch.
ModeUser fixtureUser() {
    QFile file(testing_support::dataPath(QStringLiteral("session/user_full.json")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return record::decodeBytes<ModeUser>(file.readAll()).value_or(ModeUser{});
}

// True as soon as any overlay removal has been recorded since the last clearEvents, for any view.
bool overlayRemoved() {
    for (const auto& event : ProgressOverlay::events()) {
        if (event.action == ProgressOverlay::Action::Removed) {
            return true;
        }
    }
    return false;
}

// The keys updateUserParameters gives, in order, for the fixture owner whose fields are all
// filled. allow_mobile_show follows them.
const QStringList kProfileKeys = {"birthday",
                                  "province",
                                  "city",
                                  "height",
                                  "weight",
                                  "blood_type",
                                  "education",
                                  "occupation",
                                  "income",
                                  "car",
                                  "house",
                                  "marriage",
                                  "will_child",
                                  "love_type",
                                  "will_premarital_sex",
                                  "will_parent",
                                  "will_long_distance",
                                  "charm_position",
                                  "interests",
                                  "personalities",
                                  "qq",
                                  "mobile",
                                  "re_province",
                                  "re_city",
                                  "nickname",
                                  "monologue",
                                  "re_income",
                                  "re_min_age",
                                  "re_max_age",
                                  "re_min_height",
                                  "re_max_height",
                                  "re_education"};

// Keeps order and repeats, so the comparison checks the order and that no key is sent twice.
QStringList keysOf(const QList<QPair<QString, QString>>& pairs) {
    QStringList keys;
    for (const auto& pair : pairs)
        keys.append(pair.first);
    return keys;
}

}  // namespace

// The profile save sends the owner's filled-in fields in their fixed order,
// then mobile and qq whatever they hold, then allow_mobile_show.
TEST_F(SessionTest, UpdateUserKeysAndOrder) {
    ModeUser owner = fixtureUser();
    manager().setUserOwner(owner);
    EXPECT_EQ(keysOf(manager().updateUserParameters()),
              kProfileKeys + QStringList{"allow_mobile_show"});

    // Blank fields are left out; a missing mobile still goes, as "(null)",
    // after the fields that were put in.
    owner.nickname = QStringLiteral(" ");
    // A city holding the text "(null)" counts as blank and is left out, like the one-space
    // nickname. With mobile empty, the expected keys are kProfileKeys without nickname, city and
    // mobile, then mobile and allow_mobile_show.
    owner.city = QStringLiteral("(null)");
    owner.mobile = QString();
    owner.allow_mobile_show = false;
    manager().setUserOwner(owner);
    QStringList expected = kProfileKeys;
    expected.removeAll("nickname");
    expected.removeAll("city");
    expected.removeAll("mobile");
    expected << "mobile"
             << "allow_mobile_show";
    const auto pairs = manager().updateUserParameters();
    EXPECT_EQ(keysOf(pairs), expected);

    service().answer("POST", "/api/users/update", Reply::json(R"({"error":0})"));
    manager().updateUser();
    ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() == 1; }));
    const auto request = service().lastRequest();
    EXPECT_TRUE(request.signatureOk);
    // Every computed pair must reach the request unchanged. qq keeps the fixture's 10001, and
    // allow_mobile_show false goes as 0.
    for (const auto& [key, value] : pairs) {
        EXPECT_EQ(request.param(key), value) << key.toStdString();
    }
    EXPECT_EQ(request.param("mobile"), QStringLiteral("(null)"));
    EXPECT_EQ(request.param("qq"), QStringLiteral("10001"));
    EXPECT_EQ(request.param("allow_mobile_show"), QStringLiteral("0"));
    EXPECT_FALSE(request.hasParam("nickname"));
    EXPECT_FALSE(request.hasParam("sex"));
    EXPECT_FALSE(request.hasParam("uid"));
    EXPECT_EQ(request.paramKeys().size(), pairs.size() + 2);  // + ts, hash
}

// The answer's text goes over the tab frame whatever its error; a transport
// failure shows nothing. The owner is not touched by the answer.
TEST_F(SessionTest, UpdateUserToast) {
    // toasts lists the texts expected over the tab frame. An answer without error_reason and a 500
    // both show none.
    struct Case {
        const char* name;
        Reply reply;
        QStringList toasts;
    } cases[] = {
        {"accepted", Reply::json(R"({"error":0,"error_reason":"保存成功"})"), {"保存成功"}},
        {"refused", Reply::json(R"({"error":-1,"error_reason":"昵称不合法"})"), {"昵称不合法"}},
        {"no text", Reply::json(R"({"error":0})"), {}},
        {"transport", Reply::json("{}", 500), {}},
    };
    // The owner is set once, so each round checks that no answer changed the fixture's nickname.
    manager().setUserOwner(fixtureUser());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show::clearShown();
        service().clearRequests();
        service().answer("POST", "/api/users/update", c.reply);
        manager().updateUser();
        ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() == 1; }));
        EXPECT_TRUE(testing_support::letAnswersArrive(150));
        EXPECT_EQ(toastTexts(), c.toasts);
        for (const auto& toast : Show::shown()) {
            EXPECT_EQ(toast.screen, nullptr);  // no tab frame is set in these tests
        }
        EXPECT_EQ(manager().getUserOwner()->nickname, QStringLiteral("小雨"));
    }
}

// Only an answer that is not a refusal replaces the signed-in member; the
// callback sees every readable answer and nothing else.
TEST_F(SessionTest, GetUserSyncReplacesOwnerOnlyOnSuccess) {
    // replaced is read from the owner's nickname. The owner set by member() has none, and only the
    // success answer brings one along with sid s2.
    struct Case {
        const char* name;
        Reply reply;
        bool replaced;
        bool callback;
    } cases[] = {
        {"success", Reply::json(R"({"error":0,"uid":"1001","nickname":"新名字","sid":"s2"})"), true,
         true},
        {"refusal", Reply::json(R"({"error":-1,"error_reason":"请重新登录"})"), false, true},
        {"transport", Reply::dropped(), false, false},
        {"unreadable", Reply::json(R"({"uid":{"nested":1}})"), false, false},
        {"not an object", Reply::json("[1]"), false, false},
    };
    auto view = platform::View::make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts from the same owner, with session id s1 and password pw, so the sid
        // and password checks tell a replacement apart. The replacing owner carries no password.
        manager().setUserOwner(member("1001", "s1", "pw", 1));
        ProgressOverlay::clearEvents();
        service().answer("GET", "/api/users/profile", c.reply);
        int calls = 0;
        QString callbackReason;
        manager().getUserSync(view.get(), [&](const ModeUser& answer) {
            ++calls;
            callbackReason = answer.error_reason;
        });
        // The overlay is on the view as soon as getUserSync returns, before any answer.
        ASSERT_EQ(ProgressOverlay::visibleCount(view.get()), 1);
        // Waits up to 8000 ms for the overlay to go, in every case.
        ASSERT_TRUE(testing_support::waitUntil(overlayRemoved, 8000));
        EXPECT_EQ(ProgressOverlay::visibleCount(view.get()), 0);
        EXPECT_EQ(calls, c.callback ? 1 : 0);
        EXPECT_EQ(manager().getUserOwner()->nickname.isNull(), !c.replaced);
        EXPECT_EQ(manager().getSid(), c.replaced ? QStringLiteral("s2") : QStringLiteral("s1"));
        EXPECT_EQ(manager().getPassword(), c.replaced ? QString() : QStringLiteral("pw"));
    }
    // The own-profile refresh sends nothing but the signature, with the
    // owner's session id in x-sid.
    const auto request = service().lastRequest();
    EXPECT_EQ(request.paramKeys().size(), 2);
    EXPECT_EQ(request.header("x-sid"), QStringLiteral("s1"));
}

// A refusal still calls back after its reason is shown, and an accepted answer without text calls
// back with no toast. An error field that is not a number and a dropped connection give neither a
// toast nor a call.
TEST_F(SessionTest, FollowShowsReasonThenCallsBack) {
    struct Case {
        const char* name;
        Reply reply;
        QStringList toasts;
        int calls;
    } cases[] = {
        {"refused", Reply::json(R"({"error":-1,"error_reason":"已关注"})"), {"已关注"}, 1},
        {"accepted without text", Reply::json(R"({"error":0})"), {}, 1},
        {"unreadable", Reply::json(R"({"error":"x"})"), {}, 0},
        {"transport", Reply::dropped(), {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show::clearShown();
        service().clearRequests();
        service().answer("POST", "/api/users/follow", c.reply);
        int calls = 0;
        int error = 0;
        manager().follow(nullptr, Parameters{{"uid", "3003"}}, [&](const ModeBase& answer) {
            ++calls;
            error = answer.error;
        });
        ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() == 1; }));
        EXPECT_TRUE(testing_support::letAnswersArrive(150));
        EXPECT_EQ(service().lastRequest().param("uid"), QStringLiteral("3003"));
        EXPECT_EQ(toastTexts(), c.toasts);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(SessionTest, CreateActiveSendsPresentFieldsOnly) {
    // Refused, so no late answer stores anything after the test.
    service().answer("POST", "/api/users/active", Reply::json(R"({"error":-1})"));
    ModeDeviceActive firstScreen;
    firstScreen.fr = QStringLiteral("market_appstore_01");
    firstScreen.platform = QStringLiteral("jailbreak");
    firstScreen.code = QStringLiteral("velamor");
    firstScreen.version_code = QStringLiteral("15");
    firstScreen.version_name = QStringLiteral("1.5.0");
    firstScreen.resolution = QStringLiteral("320.000000X568.000000");
    manager().createActive(firstScreen);
    ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() == 1; }));
    // Sorted so only the set of keys is compared. ifa is expected though the test sets none, and
    // ts and hash come from the signature.
    QStringList keys = service().lastRequest().paramKeys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"code", "fr", "hash", "ifa", "platform", "resolution", "ts",
                                 "version_code", "version_name"}));

    // The fields the first screen leaves out travel under their own keys.
    ModeDeviceActive full = firstScreen;
    // Field names and request keys differ: phone_name goes as name, model as ua and
    // identifier_number as x-uuid. wifi is set but not sent.
    full.phone_name = QStringLiteral("我的手机");
    full.model = QStringLiteral("iPhone");
    full.identifier_number = QStringLiteral("UUID-1");
    full.platform_version = QStringLiteral("7.1");
    full.imei = QStringLiteral("i1");
    full.imsi = QStringLiteral("i2");
    full.wifi = QStringLiteral("not sent");
    manager().createActive(full);
    ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() == 2; }));
    const auto request = service().lastRequest();
    EXPECT_EQ(request.param("name"), QStringLiteral("我的手机"));
    EXPECT_EQ(request.param("ua"), QStringLiteral("iPhone"));
    EXPECT_EQ(request.param("x-uuid"), QStringLiteral("UUID-1"));
    EXPECT_EQ(request.param("platform_version"), QStringLiteral("7.1"));
    EXPECT_EQ(request.param("imei"), QStringLiteral("i1"));
    EXPECT_EQ(request.param("imsi"), QStringLiteral("i2"));
    EXPECT_FALSE(request.hasParam("wifi"));
    EXPECT_FALSE(request.hasParam("phone_name"));
}

// The activation is stored only once the server accepted it, with the
// device number of the answer.
TEST_F(SessionTest, CreateActiveStoresOnlyAfterSuccess) {
    // Each failure must leave the device inactive with no device number stored: a refusal, a 502
    // and an array in place of an object.
    struct Case {
        const char* name;
        Reply reply;
    } failures[] = {
        {"refused", Reply::json(R"({"error":-1,"error_reason":"bad"})")},
        {"transport", Reply::json("{}", 502)},
        {"unreadable", Reply::json("[]")},
    };
    ModeDeviceActive active;
    active.fr = QStringLiteral("market_appstore_01");
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        service().answer("POST", "/api/users/active", c.reply);
        manager().createActive(active);
        ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() == 1; }));
        EXPECT_TRUE(testing_support::letAnswersArrive(200));
        EXPECT_FALSE(manager().isActive());
        EXPECT_TRUE(manager().getActive().isNull());
    }

    // Only this accepted answer stores anything, and the stored value is the answer's device_no.
    service().answer("POST", "/api/users/active", Reply::json(R"({"error":0,"device_no":"D-77"})"));
    manager().createActive(active);
    ASSERT_TRUE(testing_support::waitUntil([&] { return manager().isActive(); }));
    EXPECT_EQ(manager().getActive(), QStringLiteral("D-77"));
}
