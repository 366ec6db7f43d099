#pragma once

#include <QString>

#include <memory>

namespace platform {
class Button;
class View;
}  // namespace platform

// The brand-coloured bar (status bar area included) across the top of the
// question screens, which hide the navigation bar: a back button on the
// left, the title in the middle and an optional text button on the right.
struct QuestionTopBar {
    static constexpr double kHeight = 64;

    std::shared_ptr<platform::View> view;
    std::shared_ptr<platform::Button> back;
    std::shared_ptr<platform::Button> right;  // null without a right title

    static QuestionTopBar make(double width, const QString& title,
                               const QString& rightTitle = QString());
};
