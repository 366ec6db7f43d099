/*
 * Test helpers for the question screens: builders for question and category JSON, and a
 * QuestionTest fixture that signs in member 880001, sets a 320×568 screen, registers the question
 * screens and answers every icon request with one picture. A test starts or pushes screens through
 * `driver`, waits with settle or drain, then inspects recorded requests, toasts and alerts. The
 * builders number everything by rule, so tests can predict ids: choice k of question id is
 * id*10+k, and category i has id i*11. TearDown drops the driver before resetting the registry and
 * application, and puts back the screen size that SetUp saved.
 */
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "Models/ModeUser.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Screens/AlertView.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Session/UsersManager.h"
#include "TestSupport.h"
#include "UIExtensions/Dialog/JFAlertView.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Questions/QuestionPickStore.h"
#include "ViewControllers/Questions/QuestionScreens.h"

namespace questions_test {

// One catalogue question with `answers` choices (ids id*10+1, id*10+2, ...).
inline QJsonObject question(int id, int answers = 3, int selected = 0) {
    // question(11001, 3, 110012) gives choices 110011, 110012 and 110013, and marks 110012 as
    // selected.
    QJsonArray choices;
    for (int k = 1; k <= answers; ++k) {
        choices.append(
            QJsonObject{{"id", id * 10 + k}, {"content", QStringLiteral("答案%1").arg(k)}});
    }
    return QJsonObject{{"id", id},
                       {"content", QStringLiteral("问题%1").arg(id)},
                       {"question_selected", selected},
                       {"answers", choices}};
}

// Category i gets id i*11, so seven categories run from 11 to 77; their icon paths fall under the
// /icons/ answer set in SetUp.
inline QJsonArray categories(int count) {
    QJsonArray out;
    for (int i = 1; i <= count; ++i) {
        out.append(QJsonObject{{"id", i * 11},
                               {"title", QStringLiteral("分类%1").arg(i)},
                               {"icon_url", QStringLiteral("/icons/%1.png").arg(i)}});
    }
    return out;
}

inline QByteArray json(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

}  // namespace questions_test

// The question screens over a signed-in member and the stand-in service, on
// a driven window of 320×568 points.
class QuestionTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // The previous size is kept so TearDown can restore it for the next test.
        savedScreen_ = platform::DeviceInfo::screenSize();
        platform::DeviceInfo::setScreenSize(QSize(320, 568));
        UsersManager::share().resetState();
        // The member is signed in after the manager's state is reset.
        signIn(QStringLiteral("880001"));
        Show::clearShown();
        platform::StoryboardRegistry::shared().reset();
        registerQuestionScreens();
        // Every /icons/ path gets the same PNG.
        service().answer("GET", "/icons/*", standin::Reply::text(iconPng(), "image/png"));
    }
    // A 60×60 picture: a 30×30 point icon.
    static QByteArray iconPng() {
        return testing_support::solidPng(QSize(60, 60), QColor(0xDF, 0x21, 0x4F));
    }
    void TearDown() override {
        driver.reset();
        platform::StoryboardRegistry::shared().reset();
        platform::Application::shared().reset();
        platform::DeviceInfo::setScreenSize(savedScreen_);
        ServiceTest::TearDown();
    }

    static void signIn(const QString& uid) {
        ModeUser member;
        member.uid = uid;
        // The session id is derived from the uid, e.g. "sid-880001".
        member.sid = QStringLiteral("sid-") + uid;
        UsersManager::share().setUserOwner(member);
    }

    // Starts the app with `nav` as the window's root.
    void start(std::shared_ptr<platform::NavigationController> nav) {
        // A new driver for each start, sized like the 320×568 screen set in SetUp.
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(320, 568));
        ASSERT_TRUE(driver->start(&delegate, nav));
        driver->advance(0.5);
    }
    void push(platform::ViewController::Ptr screen) {
        // Starts the app with a blank root first if nothing has started it, so a test can push
        // without calling start.
        if (!driver) {
            start(std::make_shared<platform::NavigationController>(
                std::make_shared<platform::ViewController>()));
        }
        // The screen is pushed without animation, then the driver runs 0.5 seconds.
        nav()->pushViewController(std::move(screen), false);
        driver->advance(0.5);
    }
    platform::NavigationController* nav() const {
        return dynamic_cast<platform::NavigationController*>(
            driver->keyWindow().rootViewController());
    }
    bool settle(const std::function<bool()>& done) {
        // Returns what testing_support::settle returns, so tests wrap it in ASSERT_TRUE.
        return testing_support::settle(*driver, done);
    }
    // Lets pending answers arrive.
    void drain() {
        EXPECT_TRUE(testing_support::letAnswersArrive(60));
        driver->advance(0.6);
    }
    static QStringList toastTexts() { return testing_support::toastTexts(); }
    platform::AlertView* alert() {
        // Gives the first AlertView on the overlay that is visible, or nullptr.
        for (const auto& view : driver->keyWindow().overlayView().subviews()) {
            if (auto* shown = dynamic_cast<platform::AlertView*>(view.get());
                shown && shown->isVisible()) {
                return shown;
            }
        }
        return nullptr;
    }
    JFAlertView* twoButtonAlert() {
        auto found = platform::Accessibility::findAll(
            driver->keyWindow().contentView(),
            [](platform::View& v) { return dynamic_cast<JFAlertView*>(&v) != nullptr; });
        // When several JFAlertViews are found under the content view, the last one found is
        // returned; nullptr when there are none.
        return found.empty() ? nullptr : dynamic_cast<JFAlertView*>(found.back());
    }
    void dismissAlert() {
        if (platform::AlertView* shown = alert()) {
            // Clicks button 0 without animation; the driver runs 0.5 seconds even when no alert is
            // shown.
            shown->dismissWithClickedButtonIndex(0, false);
        }
        driver->advance(0.5);
    }
    QList<standin::RecordedRequest> requestsOf(const QString& method, const QString& path) {
        QList<standin::RecordedRequest> found;
        for (const auto& request : service().requests()) {
            // Method and path must match exactly, so list requests under kList are not counted as
            // requests to kSet.
            if (request.method == method && request.path == path) {
                found.append(request);
            }
        }
        return found;
    }

    static inline const QString kSet = QStringLiteral("/api/revuver_questions");
    // kList starts with kSet's path, which is why requestsOf compares whole paths.
    static inline const QString kList = QStringLiteral("/api/revuver_questions/list");

    std::unique_ptr<platform::ScreenDriver> driver;
    platform::ApplicationDelegate delegate;

  private:
    QSize savedScreen_;
};
