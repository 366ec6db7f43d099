// The report screen: the request it sends and the prompt for each outcome.
#include "Platform/Views/Button.h"
#include "Platform/Views/TextField.h"
#include "ProfileFixture.h"
#include "UIExtensions/Dialog/UserDefinedAlert.h"
#include "ViewControllers/Profiles/Report.h"

namespace {

// Path that every report is posted to; the tests script its answer and look up the recorded
// requests by it.
const QString kComplain = QStringLiteral("/api/users/complain");

// Puts a fresh Report for member 880101 on top of a profile screen that was opened with no member.
class ReportTest : public ProfileTest {
  protected:
    // Drops the fixture's hold on the previous Report before anything else. It then pushes the new
    // one without animation and advances half a second so the push is over before the test taps
    // anything.
    void openReport() {
        report.reset();
        open(QString());
        report = std::make_shared<Report>();
        report->set_uid(QStringLiteral("880101"));
        nav()->pushViewController(report, false);
        driver->advance(0.5);
    }
    // Yields an empty string when there is no alert or the alert has no label. Cases can then
    // compare the prompt directly, and an empty result means no prompt is shown.
    QString promptText() {
        return report->alert() && report->alert()->label() ? report->alert()->label()->text()
                                                           : QString();
    }
    // True while the Report is the top controller. An accepted report is expected to pop it, so
    // this turns false.
    bool stillShown() { return nav()->topViewController() == report.get(); }

    std::shared_ptr<Report> report;
};

// Answers every complaint with success, so the reason checks in the loop never depend on the
// server.
TEST_F(ReportTest, SendsTheOneTickedReasonTheTextsAndTheUid) {
    service().answer("POST", kComplain,
                     standin::Reply::json(R"({"error":0,"error_reason":"举报成功"})"));
    openReport();
    struct Case {
        const char* name;
        QList<int> taps;
        QString type;  // empty: no type sent
    };
    // The cases share one screen and run in order, so each starts from the last one's ticks. Case
    // one ticks 2. Case two's taps end with only 5 ticked. Case three taps the ticked 5 again,
    // which unticks it and leaves type empty.
    const Case cases[] = {
        {"one reason", {2}, "2"},
        {"the later reason replaces the earlier", {2, 5}, "5"},
        {"unticking leaves none", {5}, ""},
    };
    // Set once before the loop; it is read only when the report is sent at the end.
    report->phoneTextField()->setText(QStringLiteral("13800138000"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int tap : c.taps) {
            report->btnClick(tap);
        }
        // Counts the ticked buttons among reasons 1 to 6 to show that at most one is ever ticked,
        // whatever strType reports.
        int ticked = 0;
        for (int i = 1; i <= 6; ++i) {
            ticked += report->reasonButton(i)->isSelected() ? 1 : 0;
        }
        EXPECT_EQ(ticked, c.type.isEmpty() ? 0 : 1);
        EXPECT_EQ(report->strType(), c.type);
    }
    // Nothing is ticked after the last case, so this single tap ticks 3 and the request must carry
    // type 3.
    report->btnClick(3);
    report->addTextField()->setText(QStringLiteral("头像是盗用的"));
    report->InformClick();
    // The send is asynchronous, so the test polls until the request has been recorded.
    ASSERT_TRUE(settle([&] { return !requestsTo(kComplain).isEmpty(); }));
    const auto sent = requestsTo(kComplain).constLast();
    EXPECT_EQ(sent.param("uid"), "880101");
    EXPECT_EQ(sent.param("type"), "3");
    EXPECT_EQ(sent.param("content"), "头像是盗用的");
    EXPECT_EQ(sent.param("mobile"), "13800138000");
}

// Each case scripts the server answer, the phone, whether a reason is ticked, whether a request
// should go out, the prompt expected and whether the screen should close. The twelve-digit phone
// is refused before any request. With no reason ticked, the request still goes out and the
// server's error_reason becomes the prompt.
TEST_F(ReportTest, PromptsForEachOutcome) {
    struct Case {
        const char* name;
        QByteArray answer;
        QString phone;
        bool reason;
        bool sends;
        QString prompt;
        bool closes;
    };
    const Case cases[] = {
        {"accepted", R"({"error":0,"error_reason":"举报成功"})", "13800138000", true, true,
         "举报成功", true},
        {"twelve digits", R"({"error":0})", "138001380001", true, false, "请输入正确的电话号码",
         false},
        {"refused", R"({"error":-1,"error_reason":"今天已举报过"})", "13800138000", true, true,
         "今天已举报过", false},
        {"nothing to report", R"({"error":0,"error_reason":"请选择举报原因"})", "13800138000",
         false, true, "请选择举报原因", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears earlier cases' requests so the count checked below is this case's alone.
        service().clearRequests();
        service().answer("POST", kComplain, standin::Reply::json(c.answer));
        // A fresh Report per case keeps ticks and phone from leaking into the next case.
        openReport();
        if (c.reason) {
            report->btnClick(1);
        }
        report->phoneTextField()->setText(c.phone);
        report->InformClick();
        // Only sent cases have an answer to wait for. The phone refusal prompts at once.
        if (c.sends) {
            ASSERT_TRUE(settle([&] { return promptText() == c.prompt; }));
        }
        // Gives an accepted report's pop time to finish before stillShown is read.
        driver->advance(0.5);
        EXPECT_EQ(requestsTo(kComplain).size(), c.sends ? 1 : 0);
        EXPECT_EQ(promptText(), c.prompt);
        EXPECT_EQ(stillShown(), !c.closes);
    }
}

// A dropped reply is expected to toast and leave the Report on top, unlike the accepted case.
TEST_F(ReportTest, TransportFailureToastsAndStays) {
    service().answer("POST", kComplain, standin::Reply::dropped());
    openReport();
    report->btnClick(1);
    report->phoneTextField()->setText(QStringLiteral("13800138000"));
    report->InformClick();
    ASSERT_TRUE(settle([&] { return !toastTexts().isEmpty(); }));
    EXPECT_TRUE(stillShown());
}

}  // namespace

namespace {

TEST_F(ReportTest, AnAcceptedReportsTextStaysItsSecondOnTheScreenReturnedTo) {
    service().answer("POST", kComplain,
                     standin::Reply::json(R"({"error":0,"error_reason":"举报成功"})"));
    openReport();
    report->btnClick(1);
    report->phoneTextField()->setText(QStringLiteral("13800138000"));
    report->InformClick();
    // The answer arrives with the clock standing: the prompt starts now.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        driver->advance(0);
        return promptText() == "举报成功";
    }));
    // A weak pointer proves the Report itself is freed once the test's own reference is dropped
    // and the pop ends.
    std::weak_ptr<Report> gone = report;
    report.reset();
    driver->advance(0.5);  // the pop is over and the screen is gone
    ASSERT_TRUE(gone.expired());
    EXPECT_NE(nav()->topViewController(), nullptr);
    EXPECT_NE(driver->find(QStringLiteral("举报成功")), nullptr);
    // The clock now stands 0.95 s after the prompt began, and the text must still be found. At
    // 1.05 s, below, it must be gone, so the prompt lasts about one second even after its screen
    // is destroyed.
    driver->advance(0.45);
    EXPECT_NE(driver->find(QStringLiteral("举报成功")), nullptr);
    driver->advance(0.1);
    EXPECT_EQ(driver->find(QStringLiteral("举报成功")), nullptr);
}

}  // namespace
