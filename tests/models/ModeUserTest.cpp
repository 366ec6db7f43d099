#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>

#include "Models/ModeSearchItem.h"
#include "Models/ModeUser.h"
#include "Models/Notices/ModePop.h"
#include "Models/Profiles/ModeAvatar.h"
#include "TestSupport.h"

namespace {

QByteArray readFixture(const QString& name) {
    QFile file(testing_support::dataPath(QStringLiteral("session/") + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

ModeUser fullUser() {
    const auto user = record::decodeBytes<ModeUser>(readFixture(QStringLiteral("user_full.json")));
    EXPECT_TRUE(user.has_value());
    return user.value_or(ModeUser{});
}

}  // namespace

// Every field of the member record is read from its own key into its own
// type: the re-encoded record equals the expected normalised answer (numbers
// sent for texts become texts, numeric texts become integers, nested lists
// keep their elements, unknown keys are dropped).
TEST(ModeUserRecord, FullAnswerDecodesEveryField) {
    const ModeUser user = fullUser();
    const QJsonObject expected =
        QJsonDocument::fromJson(readFixture(QStringLiteral("user_full_decoded.json"))).object();
    ASSERT_FALSE(expected.isEmpty());
    const QJsonObject actual = record::encode(user);
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        EXPECT_EQ(actual.value(it.key()), it.value()) << it.key().toStdString();
    }
    for (auto it = actual.begin(); it != actual.end(); ++it) {
        EXPECT_TRUE(expected.contains(it.key())) << "unexpected " << it.key().toStdString();
    }
    EXPECT_EQ(user.questions.value(1).id, 12);
    EXPECT_EQ(user.password, QStringLiteral("pw'1"));
}

TEST(ModeUserRecord, EmptyAnswerLeavesDefaults) {
    const auto user = record::decodeBytes<ModeUser>("{}");
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->avatar_auth, 0);  // reads as "under review"
    EXPECT_EQ(user->sex, 0);
    EXPECT_TRUE(user->uid.isNull());
    EXPECT_TRUE(user->sid.isNull());
    EXPECT_TRUE(user->questions.isEmpty());
    EXPECT_TRUE(user->visitors.isEmpty());
    EXPECT_TRUE(user->albums.isEmpty());
    EXPECT_FALSE(user->confirm);
    // Nothing but the outcome fields and the zero numbers and false flags.
    const QJsonObject encoded = record::encode(*user);
    for (auto it = encoded.begin(); it != encoded.end(); ++it) {
        EXPECT_TRUE(it.value() == QJsonValue(0) || it.value() == QJsonValue(false))
            << it.key().toStdString();
    }
}

TEST(ModeUserRecord, CopyIsDeepAndEqual) {
    const ModeUser original = fullUser();
    ModeUser copy = original;
    EXPECT_EQ(record::encode(copy), record::encode(original));
    ASSERT_EQ(copy.visitors.size(), 2);

    copy.visitors[0].uid = QStringLiteral("changed");
    copy.albums[0].big = QStringLiteral("/other.jpg");
    copy.questions.removeFirst();
    copy.nickname = QStringLiteral("别人");

    EXPECT_EQ(original.visitors[0].uid, QStringLiteral("900001"));
    EXPECT_EQ(original.albums[0].big, QStringLiteral("/upload/p/b.jpg"));
    EXPECT_EQ(original.questions.size(), 2);
    EXPECT_EQ(original.nickname, QStringLiteral("小雨"));
}

TEST(SmallRecords, DecodeTable) {
    const auto item = record::decodeBytes<ModeSearchItem>(
        R"({"uid":88,"age":"30","height":172,"created_at":1480000000.5,"viewtype":"9007199254740993",
            "isWriteLetter":true,"called":1,"distance":"500m"})");
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->uid, QStringLiteral("88"));
    EXPECT_EQ(item->age, 30);
    EXPECT_EQ(item->height, 172);
    EXPECT_FLOAT_EQ(item->created_at, 1480000000.5f);
    EXPECT_EQ(item->viewtype, Q_INT64_C(9007199254740993));
    EXPECT_TRUE(item->isWriteLetter);
    EXPECT_TRUE(item->called);

    // Built by hand with only a uid: everything else at its default.
    ModeSearchItem byHand;
    byHand.setUid(QStringLiteral("42"));
    EXPECT_EQ(byHand.age, 0);
    EXPECT_TRUE(byHand.nickname.isNull());
    EXPECT_TRUE(byHand.small_avatar.isNull());

    const auto avatar = record::decodeBytes<ModeAvatar>(R"({"id":"1","big":"/b.jpg"})");
    ASSERT_TRUE(avatar.has_value());
    EXPECT_EQ(avatar->avatar_auth, 0);

    const auto pop = record::decodeBytes<ModePop>(
        R"({"question":"q","list":[{"uid":"5","unaccepted_num":"2"}]})");
    ASSERT_TRUE(pop.has_value());
    ASSERT_EQ(pop->list.size(), 1);
    EXPECT_EQ(pop->list[0].unaccepted_num, 2);

    // A list element that is not an object fails the record.
    EXPECT_FALSE(record::decodeBytes<ModeUser>(R"({"visitors":[1]})").has_value());
}
