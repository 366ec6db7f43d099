/*
 * Checks that record::decodeBytes and record::encode map the account and message models to JSON.
 * Keys missing from the input leave a field at its default, a null string or zero, and each field
 * that is set is read and written under a key equal to its own name. Encoding leaves out fields
 * that were never set.
 */
#include <gtest/gtest.h>

#include "Models/Account/ModeClientStatus.h"
#include "Models/Account/ModeDeviceActive.h"
#include "Models/Account/ModeHonest.h"
#include "Models/Account/ModeIdcard.h"
#include "Models/Account/ModeUserLogined.h"
#include "Models/Account/ModeUserRegisterQuestion.h"
#include "Models/Messages/RingUserData.h"
#include "Models/Messages/UserMessagesStatus.h"

TEST(StoredRecords, AbsentKeysLeaveDefaults) {
    const auto active = record::decodeBytes<ModeDeviceActive>(R"({"error":0,"fr":"x"})");
    ASSERT_TRUE(active);
    EXPECT_TRUE(active->device_no.isNull());
    EXPECT_EQ(active->fr, QStringLiteral("x"));

    const auto idcard = record::decodeBytes<ModeIdcard>(R"({"error_reason":"认证失败"})");
    ASSERT_TRUE(idcard);
    EXPECT_TRUE(idcard->name.isNull());
    EXPECT_TRUE(idcard->idcard.isNull());
    EXPECT_EQ(idcard->error_reason, QStringLiteral("认证失败"));

    // album_stars arrives as the string "2" and still decodes to the integer 2. total is absent
    // and stays 0.
    const auto honest = record::decodeBytes<ModeHonest>(R"({"integrity":80,"album_stars":"2"})");
    ASSERT_TRUE(honest);
    EXPECT_EQ(honest->total, 0);
    EXPECT_EQ(honest->integrity, 80);
    EXPECT_EQ(honest->album_stars, 2);
}

TEST(StoredRecords, KeysAreTheFieldNames) {
    // Encoding leaves absent fields out and writes the others under their
    // own key. (The activation request itself is checked against the
    // stand-in service by the session's CreateActiveSendsPresentFieldsOnly.)
    ModeDeviceActive active;
    active.fr = QStringLiteral("market_appstore_01");
    active.resolution = QStringLiteral("320.000000X568.000000");
    const QJsonObject json = record::encode(active);
    EXPECT_EQ(json.value("fr").toString(), QStringLiteral("market_appstore_01"));
    EXPECT_EQ(json.value("resolution").toString(), QStringLiteral("320.000000X568.000000"));
    EXPECT_FALSE(json.contains("device_no"));
    EXPECT_FALSE(json.contains("imei"));

    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so the equality shows the
    // id is read as a 64-bit integer. questionTitle stays null even though the input has that key.
    const auto question = record::decodeBytes<ModeUserRegisterQuestion>(
        R"({"id":9007199254740993,"question":"q","questionTitle":"t"})");
    ASSERT_TRUE(question);
    EXPECT_EQ(question->id, Q_INT64_C(9007199254740993));
    EXPECT_TRUE(question->questionTitle.isNull());

    const auto status = record::decodeBytes<ModeClientStatus>(R"({"error":-1,"res":"ok"})");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->error, -1);
    EXPECT_EQ(status->res, QStringLiteral("ok"));

    const auto logined =
        record::decodeBytes<ModeUserLogined>(R"({"id":3,"sex":1,"uid":"7","login_name":"n"})");
    ASSERT_TRUE(logined);
    EXPECT_EQ(logined->id, 3);
    EXPECT_EQ(logined->sex, 1);
    EXPECT_EQ(logined->login_name, QStringLiteral("n"));

    RingUserData ring;
    ring.uid_self = QStringLiteral("1");
    ring.src = QStringLiteral("home");
    EXPECT_EQ(record::encode(ring).value("src").toString(), QStringLiteral("home"));
    UserMessagesStatus flag;
    flag.status = QStringLiteral("_achance_used");
    // uid was never set on flag, so the encoded object has no uid key.
    EXPECT_FALSE(record::encode(flag).contains("uid"));
}
