#include <gtest/gtest.h>

#include <vector>

#include "Platform/Views/WebView.h"
#include "TestSupport.h"

using namespace platform;
using standin::Reply;

namespace {

class Outcome : public WebViewDelegate {
  public:
    void didFinishLoad(WebView&) override { ++finished; }
    void didFailLoad(WebView&, const PlatformError& error) override { failures.push_back(error); }
    int finished = 0;
    std::vector<PlatformError> failures;
};

class WebPageFetchTest : public ServiceTest {};

TEST_F(WebPageFetchTest, PageComesThroughAPlainGetAndAMissingPageFails) {
    service().answer(
        QStringLiteral("GET"), QStringLiteral("/m/users/agreement"),
        Reply::text(QStringLiteral("<html><head><title>用户协议</title></head>"
                                   "<body><a href=\"/m/users/help\">帮助</a></body></html>")
                        .toUtf8(),
                    QStringLiteral("text/html; charset=utf-8")));
    service().answer(QStringLiteral("GET"), QStringLiteral("/m/gone"),
                     Reply::text("gone", "text/plain", 404));
    auto web = View::make<WebView>(QRectF(0, 0, 320, 480));
    Outcome outcome;
    web->setDelegate(&outcome);

    web->loadRequest(QUrl(service().baseUrl() + QStringLiteral("/m/users/agreement?code=velamor")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return outcome.finished == 1; }));
    EXPECT_EQ(web->title(), QStringLiteral("用户协议"));
    const auto request = service().lastRequest();
    EXPECT_EQ(request.method, QStringLiteral("GET"));
    EXPECT_FALSE(request.hasHeader(QStringLiteral("x-code")));  // no client headers on pages
    EXPECT_FALSE(request.hasSignature);

    // A relative link resolves against the page's own address.
    web->activateLink(QStringLiteral("/m/gone"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !outcome.failures.empty(); }));
    EXPECT_EQ(outcome.failures[0].kind, PlatformError::Kind::Network);
    EXPECT_EQ(service().lastRequest().path, QStringLiteral("/m/gone"));
    EXPECT_FALSE(web->isLoading());
}

TEST_F(WebPageFetchTest, AFailedPageIsReportedWithoutItsQuery) {
    service().answer(QStringLiteral("GET"), QStringLiteral("/m/users/push_config/"),
                     Reply::text("gone", "text/plain", 404));
    auto web = View::make<WebView>(QRectF(0, 0, 320, 480));
    Outcome outcome;
    web->setDelegate(&outcome);
    web->loadRequest(QUrl(service().baseUrl() +
                          QStringLiteral("/m/users/push_config/?payment_type=apple&sid=S3cr3t")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !outcome.failures.empty(); }));
    const QString description = outcome.failures[0].description;
    EXPECT_FALSE(description.contains(QLatin1String("S3cr3t"))) << description.toStdString();
    EXPECT_TRUE(description.contains(QLatin1String("/m/users/push_config/")));
    EXPECT_TRUE(description.contains(QLatin1String("404")));
}

}  // namespace
