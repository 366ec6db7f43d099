/*
 * Builds the shared ground for the answering tests: JSON helpers produce show-style replies
 * (questions, exchanges, the whole reply) and decode them into a ModeYFShow, and AnswerFixture
 * resets the user, shown-message and storyboard singletons before each test. A test calls start()
 * to make the driver and navigation stack at a chosen screen size, then drives it and polls with
 * settle(). TearDown drops nav and driver and puts back the screen size saved in SetUp, so the
 * size one test sets never reaches the next.
 */
#pragma once

// A navigation stack in a screen driver against the stand-in service, with a
// signed-in member (uid "700") talking to a partner (uid "880101").
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSize>

#include <functional>
#include <memory>

#include "Models/ModeUser.h"
#include "Models/Questions/ModeYFShow.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Session/UsersManager.h"
#include "TestSupport.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Questions/AnswerScreens.h"

namespace answering {

// kMember is the uid given to the signed-in owner in SetUp; kPartner is the uid that reply()
// always puts in its user object.
inline const QString kMember = QStringLiteral("700");
inline const QString kPartner = QStringLiteral("880101");
inline const QString kShowPath = QStringLiteral("/api/revuver_questions/show");
inline const QString kAnswerPath = QStringLiteral("/api/revuver_questions/answer");

// A question with choices numbered id*10+1 … (the owner took the first).
inline QJsonObject question(int id, int choices, int answerSelected = 0) {
    // Choice ids are id*10+i, so question 2 with 3 choices gets 21, 22 and 23. question_selected
    // is always the first choice (id*10+1). The default answer_selected of 0 matches no choice id,
    // while passing 22 names question 2's second choice.
    QJsonArray answers;
    for (int i = 1; i <= choices; ++i) {
        answers.append(
            QJsonObject{{"id", id * 10 + i}, {"content", QStringLiteral("选项%1").arg(i)}});
    }
    return QJsonObject{{"id", id},
                       {"content", QStringLiteral("问题%1").arg(id)},
                       {"question_selected", id * 10 + 1},
                       {"answer_selected", answerSelected},
                       {"answers", answers}};
}

inline QJsonObject exchange(const QString& qid, const QString& owner, const QString& answerer,
                            const QJsonArray& questions, int score = -1) {
    // qid, owner, answerer and questions are always set; a result card with the given score is
    // added only when score is 0 or more, so the default -1 makes an exchange with no result.
    QJsonObject made{
        {"qid", qid}, {"question_uid", owner}, {"answer_uid", answerer}, {"questions", questions}};
    if (score >= 0) {
        made.insert("result",
                    QJsonObject{{"score", score}, {"title", "缘分"}, {"desc", "你们很般配"}});
    }
    return made;
}

// Only a negative error fills error_reason, with the refusal text the refusal test expects. The
// user object is always the partner, with the avatar the screens are checked to show for the other
// side.
inline QByteArray reply(const QJsonArray& exchanges, int error = 0) {
    return QJsonDocument(QJsonObject{{"error", error},
                                     {"error_reason", error < 0 ? "已经回答过了" : ""},
                                     {"yuanfens", exchanges},
                                     {"user", QJsonObject{{"uid", kPartner},
                                                          {"nickname", "晓晴"},
                                                          {"avatar_url", "/avatars/2.png"}}}})
        .toJson(QJsonDocument::Compact);
}

// Parses the bytes and runs record::decodeInto on them, so a test gets the same model a reply
// would give; the decode result is not checked here.
inline ModeYFShow decoded(const QByteArray& bytes) {
    ModeYFShow show;
    record::decodeInto(show, QJsonDocument::fromJson(bytes).object());
    return show;
}

class AnswerFixture : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // Saved before any test changes the size, and restored in TearDown.
        saved_ = platform::DeviceInfo::screenSize();
        UsersManager::share().resetState();
        // The owner is member 700 with sex 1 and avatar /avatars/1.png; tests needing another sex
        // copy this owner and change it.
        ModeUser owner;
        owner.uid = kMember;
        owner.sex = 1;
        owner.avatar = QStringLiteral("/avatars/1.png");
        UsersManager::share().setUserOwner(owner);
        // Cleared so each test reads only its own shown messages, and the answering screens are
        // registered afresh.
        Show::clearShown();
        platform::StoryboardRegistry::shared().reset();
        AnswerScreens::registerAnswerScreens();
    }
    void TearDown() override {
        nav.reset();
        driver.reset();
        platform::StoryboardRegistry::shared().reset();
        platform::Application::shared().reset();
        platform::DeviceInfo::setScreenSize(saved_);
        ServiceTest::TearDown();
    }
    // A driver of the size whose navigation stack starts at `root`.
    void start(const QSize& size = QSize(320, 568),
               platform::ViewController::Ptr root = std::make_shared<platform::ViewController>()) {
        // The device size is set before the driver and screens are created, so everything made
        // afterwards sees the same size as the driver.
        platform::DeviceInfo::setScreenSize(size);
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(size));
        nav = std::make_shared<platform::NavigationController>(std::move(root));
        ASSERT_TRUE(driver->start(&delegate, nav));
        driver->advance(0.1);
    }
    // Forwards to testing_support::settle with this driver; tests assert on the bool it returns.
    bool settle(const std::function<bool()>& done) {
        return testing_support::settle(*driver, done);
    }
    // Class name of the last controller on the stack, compared with screen names while waiting for
    // pushes and pops.
    QString topName() const { return nav->viewControllers().back()->className(); }

    std::unique_ptr<platform::ScreenDriver> driver;
    std::shared_ptr<platform::NavigationController> nav;
    platform::ApplicationDelegate delegate;

  private:
    QSize saved_;
};

}  // namespace answering
