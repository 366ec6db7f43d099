/*
 * Tests the Util helpers for blank checks, MD5 hex digests, image addresses built from the
 * configured base URL, request signing, the Accept-Language header and web view bouncing. The
 * signing tests pin the signing clock with atTime before each getParameters call, because the
 * signed ts comes from that clock. They rebuild the expected hash independently as md5 of the
 * sorted text, then "&", then the salt. Settings written to the AppConfig singleton (api/base_url,
 * api/salt) stay set for the rest of the process, and later expectations stay consistent only
 * because salt() rereads the setting.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QLoggingCategory>
#include <QRegularExpression>

#include "Core/AppConfig.h"
#include "Network/Util.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/ScrollView.h"
#include "Platform/Views/WebView.h"
#include "RequestSignature.h"
#include "TestSupport.h"

namespace {

// Builds the expected hash independently of Util::md5HexDigest: the text's UTF-8 bytes are hashed
// and returned as lowercase hex.
QString md5(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Read on every call rather than kept, so expectations follow a change to the api/salt setting.
QString salt() {
    return AppConfig::instance().signatureSalt();
}

// Fixes the signing clock at `millis` after 1970.
void atTime(qint64 millis) {
    // Switches the main queue to virtual time at this instant, so the seconds value signed as ts
    // is fixed. For example, 987900 ms signs as ts=987.
    platform::MainQueue::instance().useVirtualTime(QDateTime::fromMSecsSinceEpoch(millis, Qt::UTC));
}

}  // namespace

// Only "(null)" in that exact case counts as a blank marker; "(NULL)" and "null" do not. Spaces,
// tabs and the ideographic space are blank, but any newline makes a string non-blank. The integer
// 0 is not blank.
TEST(UtilIsBlank, Table) {
    struct Case {
        QVariant value;
        bool blank;
    } cases[] = {
        {QVariant(), true},
        {QVariant::fromValue(nullptr), true},
        {QVariant(QString()), true},
        {QStringLiteral("(null)"), true},
        {QStringLiteral(""), true},
        {QStringLiteral("  "), true},
        {QStringLiteral("\t \t"), true},
        {QStringLiteral("\u3000"), true},  // ideographic space
        {QStringLiteral("\n"), false},
        {QStringLiteral(" \r\n "), false},
        {QStringLiteral(" a "), false},
        {QStringLiteral("(NULL)"), false},
        {QStringLiteral("null"), false},
        {QVariant(0), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Util::isBlank(c.value), c.blank) << c.value.toString().toStdString();
        // Cases that hold a QString are checked again through the QString overload, which must
        // agree with the QVariant one.
        if (c.value.metaType() == QMetaType::fromType<QString>()) {
            EXPECT_EQ(Util::isBlank(c.value.toString()), c.blank)
                << c.value.toString().toStdString();
        }
    }
}

// Known MD5 digests. They include the empty string, and a non-ASCII text that must be hashed as
// its UTF-8 bytes.
TEST(UtilMd5HexDigest, ReferenceVectors) {
    struct Case {
        QString text;
        const char* digest;
    } cases[] = {
        {QString(), "d41d8cd98f00b204e9800998ecf8427e"},
        {QStringLiteral("a"), "0cc175b9c0f1b6a831c399e269772661"},
        {QStringLiteral("abc"), "900150983cd24fb0d6963f7d28e17f72"},
        {QStringLiteral("message digest"), "f96b697d7cb7938d525a2f31aaf161d0"},
        {QStringLiteral("The quick brown fox jumps over the lazy dog"),
         "9e107d9d372bb6826bd81d3542a419d6"},
        {QStringLiteral(
             "12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
         "57edf4a22be3c955ac49da2e2107b67a"},
        // UTF-8 bytes of the text: e4 b8 ad e6 96 87.
        {QStringLiteral("中文"), "a7bac2239fcdcb3a067903d8077c4a07"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Util::md5HexDigest(c.text), QLatin1String(c.digest)) << c.text.toStdString();
    }
}

TEST(UtilGetImagePath, Table) {
    AppConfig::instance().setValue(QStringLiteral("api/base_url"),
                                   QStringLiteral("http://api.example.test"));
    struct Case {
        QString path;
        QString address;  // null: none
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral(""), QString()},
        {QStringLiteral("  "), QString()},
        {QStringLiteral("(null)"), QString()},
        {QStringLiteral("yf://100001/1"), QString()},
        {QStringLiteral("http://cdn.example.test/a.jpg"),
         QStringLiteral("http://cdn.example.test/a.jpg")},
        {QStringLiteral("https://cdn.example.test/a.jpg"),
         QStringLiteral("https://cdn.example.test/a.jpg")},
        {QStringLiteral("/upload/b.jpg"), QStringLiteral("http://api.example.test/upload/b.jpg")},
        {QStringLiteral("upload/c.jpg"), QStringLiteral("http://api.example.testupload/c.jpg")},
    };
    for (const auto& c : cases) {
        const QString got = Util::getImagePath(c.path);
        EXPECT_EQ(got, c.address) << c.path.toStdString();
        // QString equality treats null and empty as equal, so nullness is checked separately.
        EXPECT_EQ(got.isNull(), c.address.isNull()) << c.path.toStdString();
    }
}

// Each case gives the signed text, and the expected hash is md5(signedText + "&" + salt). Keys
// sort with digit runs read as numbers (p2 before p10) and capitals first (Zone before age), and
// values are not encoded. An absent value signs as "(null)", true signs as 1, and a qint64 keeps
// every digit. Any existing ts is overwritten, and an existing hash is left out of the text.
TEST(UtilGetParameters, SignedTextTable) {
    struct Case {
        const char* name;
        Parameters parameters;
        qint64 millis;
        QString signedText;  // before "&" and the salt
    } cases[] = {
        {"empty dictionary", {}, 987000, QStringLiteral("ts=987")},
        {"documented example",
         {{QStringLiteral("uid"), 42}, {QStringLiteral("page"), 1}},
         987000,
         QStringLiteral("page=1&ts=987&uid=42")},
        {"fraction is truncated", {}, 987900, QStringLiteral("ts=987")},
        {"digit runs read as numbers",
         {{QStringLiteral("p10"), QStringLiteral("b")},
          {QStringLiteral("p2"), QStringLiteral("a")}},
         5000,
         QStringLiteral("p2=a&p10=b&ts=5")},
        {"upper case before lower case",
         {{QStringLiteral("age"), QStringLiteral("20")},
          {QStringLiteral("Zone"), QStringLiteral("8")}},
         5000,
         QStringLiteral("Zone=8&age=20&ts=5")},
        {"nothing is percent-encoded",
         {{QStringLiteral("text"), QStringLiteral("a+b&c=d%e f\n你好")}},
         5000,
         QStringLiteral("text=a+b&c=d%e f\n你好&ts=5")},
        {"absent values and numbers",
         {{QStringLiteral("a"), QVariant()},
          {QStringLiteral("b"), 2.5},
          {QStringLiteral("c"), true},
          {QStringLiteral("d"), qint64(9007199254740993)}},
         5000,
         QStringLiteral("a=(null)&b=2.5&c=1&d=9007199254740993&ts=5")},
        {"an old ts and hash are replaced",
         {{QStringLiteral("ts"), QStringLiteral("1")},
          {QStringLiteral("hash"), QStringLiteral("old")}},
         7000,
         QStringLiteral("ts=7")},
    };
    for (auto& c : cases) {
        atTime(c.millis);
        // getParameters changes the map in place, so each case signs a copy.
        Parameters parameters = c.parameters;
        Util::getParameters(parameters);
        const QString expectedHash = md5(c.signedText + QLatin1Char('&') + salt());
        EXPECT_EQ(parameters.value(QStringLiteral("hash")).toString(), expectedHash) << c.name;
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$"))
                        .match(parameters.value(QStringLiteral("hash")).toString())
                        .hasMatch())
            << c.name;
    }
}

// Signing at 1000 ms and again 5 seconds later gives ts=6. The second signing replaces the first
// hash rather than signing it. Pairs built with parameterText, the same text form the signer uses,
// must pass verifySignature. After the salt setting changes, the old pairs fail, and re-signed
// pairs pass with the new salt.
TEST(UtilGetParameters, SigningTwiceMatchesTheServersCheckAndUsesTheSettingsSalt) {
    atTime(1000);
    Parameters parameters{{QStringLiteral("k2"), QStringLiteral("x")}, {QStringLiteral("k10"), 3}};
    Util::getParameters(parameters);
    platform::MainQueue::instance().advance(5);
    Util::getParameters(parameters);
    EXPECT_EQ(parameters.value(QStringLiteral("ts")).toString(), QStringLiteral("6"));

    standin::Pairs pairs;
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it) {
        pairs.append({it.key(), Util::parameterText(it.value())});
    }
    EXPECT_TRUE(standin::verifySignature(pairs, salt()));

    // The salt is a setting, not a constant of the code.
    AppConfig::instance().setValue(QStringLiteral("api/salt"), QStringLiteral("othersalt"));
    Util::getParameters(parameters);
    EXPECT_FALSE(standin::verifySignature(pairs, salt()));
    pairs.clear();
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it) {
        pairs.append({it.key(), Util::parameterText(it.value())});
    }
    EXPECT_TRUE(standin::verifySignature(pairs, QStringLiteral("othersalt")));
}

// The overload without a dictionary returns a map holding only hash and ts, listed in that order.
TEST(UtilGetParameters, WithoutADictionaryGivesANewSignedOne) {
    atTime(987000);
    const Parameters parameters = Util::getParameters();
    EXPECT_EQ(parameters.keys(), (QStringList{QStringLiteral("hash"), QStringLiteral("ts")}));
    EXPECT_EQ(parameters.value(QStringLiteral("hash")).toString(),
              md5(QStringLiteral("ts=987&") + salt()));
}

// The handler lambda captures nothing so it can convert to a function pointer, which is why
// messages is static. The previous handler and filter rules are restored before any expectation
// runs. Each secret value carries the marker QZX, so one search covers them all. The name has no
// marker and is searched on its own. The page value must appear, which shows the category really
// logged.
TEST(UtilGetParameters, TheLogNeverCarriesTheSaltOrPersonalValues) {
    static QStringList messages;
    messages.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("velamor.net.debug=true"));
    const auto previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { messages << message; });
    Parameters parameters{{QStringLiteral("password"), QStringLiteral("pw-QZX")},
                          {QStringLiteral("sid"), QStringLiteral("sid-QZX")},
                          {QStringLiteral("mobile"), QStringLiteral("1380000QZX")},
                          {QStringLiteral("idcard"), QStringLiteral("11010119900101QZX")},
                          {QStringLiteral("name"), QStringLiteral("张四七")},
                          {QStringLiteral("verify_code"), QStringLiteral("82QZX")},
                          {QStringLiteral("device_token"), QStringLiteral("tok-QZX")},
                          {QStringLiteral("page"), QStringLiteral("visible-page")}};
    Util::getParameters(parameters);
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    const QString all = messages.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("visible-page"))) << all.toStdString();
    for (const QString& secret : {salt(), QStringLiteral("QZX"), QStringLiteral("张四七")}) {
        EXPECT_FALSE(all.contains(secret)) << secret.toStdString();
    }
}

TEST(UtilGetParameters, TheLogNeverCarriesTheSignatureHash) {
    Parameters parameters{{QStringLiteral("mobile"), QStringLiteral("13800001234")},
                          {QStringLiteral("page"), QStringLiteral("2")}};
    testing_support::LogCapture log;
    Util::getParameters(parameters);
    const QString hash = parameters.value(QStringLiteral("hash")).toString();
    // The hash length is asserted first, because an empty string is contained in any log and would
    // make the check meaningless.
    ASSERT_EQ(hash.size(), 32);
    EXPECT_TRUE(log.text().contains(QStringLiteral("page=2"))) << log.text().toStdString();
    EXPECT_FALSE(log.text().contains(hash)) << log.text().toStdString();
}

// C, POSIX or an empty list fall back to zh-Hans-CN. C is skipped when a real language follows it.
// Weights drop by 0.1 per position: 1, 0.9, 0.8.
TEST(UtilAcceptLanguage, NamesARealLanguageEvenUnderTheCLocale) {
    const struct {
        QStringList languages;
        const char* expected;
    } cases[] = {
        {{QStringLiteral("C")}, "zh-Hans-CN;q=1"},
        {{QStringLiteral("POSIX")}, "zh-Hans-CN;q=1"},
        {{}, "zh-Hans-CN;q=1"},
        {{QStringLiteral("C"), QStringLiteral("en-US")}, "en-US;q=1"},
        {{QStringLiteral("zh-Hans-CN"), QStringLiteral("zh-CN"), QStringLiteral("en")},
         "zh-Hans-CN;q=1, zh-CN;q=0.9, en;q=0.8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.languages.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(Util::acceptLanguage(c.languages), QByteArray(c.expected));
    }
}

// The web view itself stops both bouncing and scrolling. Each ScrollView subview stops bouncing
// but still scrolls. A plain View sits between the two scroll views, and the one after it must
// still be reached.
TEST(UtilSetWebViewNoBounces, StopsBouncingOnThePageAndItsScrollViews) {
    platform::WebView webView(QRectF(0, 0, 320, 200));
    auto inner = platform::View::make<platform::ScrollView>();
    auto plain = platform::View::make<platform::View>();
    auto other = platform::View::make<platform::ScrollView>();
    webView.addSubview(inner);
    webView.addSubview(plain);
    webView.addSubview(other);
    Util::setWebViewNoBounces(webView);
    EXPECT_FALSE(webView.bounces());
    EXPECT_FALSE(webView.isScrollEnabled());
    EXPECT_FALSE(inner->bounces());
    EXPECT_FALSE(other->bounces());
    EXPECT_TRUE(inner->isScrollEnabled());
    EXPECT_TRUE(other->isScrollEnabled());
}
