#include "ViewControllers/Questions/QuestionTopBar.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/UIColorPalette.h"

using platform::View;

QuestionTopBar QuestionTopBar::make(double width, const QString& title, const QString& rightTitle) {
    // The bar's 64 points are the 20-point status area above the 44-point bar in which the
    // controls sit.
    constexpr double kStatus = 20;
    constexpr double kBar = 44;
    QuestionTopBar bar;
    bar.view = View::make(QRectF(0, 0, width, kHeight));
    bar.view->setBackgroundColor(UIColor::yf_mainColor());
    // The title is inset 60 points on each side. At width 320 it spans 60 to 260, clear of the
    // back button (0 to 50) and of the right button (260 to 320).
    auto label = View::make<platform::Label>(QRectF(60, kStatus, width - 120, kBar));
    label->setText(title);
    label->setFont(platform::Font::boldSystemFont(17));
    label->setTextColor(Qt::white);
    label->setTextAlignment(platform::TextAlignment::Center);
    bar.view->addSubview(label);
    bar.back = View::make<platform::Button>(QRectF(0, kStatus, 50, kBar));
    bar.back->setImage(platform::Bundle::image(QStringLiteral("_backBtn")));
    platform::Accessibility::setIdentifier(*bar.back, QStringLiteral("question.back"));
    bar.view->addSubview(bar.back);
    // With an empty right title no button is made and bar.right stays null, so callers must check
    // it before use.
    if (!rightTitle.isEmpty()) {
        bar.right = View::make<platform::Button>(QRectF(width - 60, kStatus, 60, kBar));
        bar.right->setTitle(rightTitle);
        bar.right->setTitleColor(Qt::white);
        // Disabled, the right title stays white at alpha 120 of 255.
        bar.right->setTitleColor(QColor(255, 255, 255, 120), platform::ControlStateDisabled);
        bar.right->titleLabel()->setFont(platform::Font::systemFont(16));
        platform::Accessibility::setIdentifier(*bar.right, QStringLiteral("question.confirm"));
        bar.view->addSubview(bar.right);
    }
    return bar;
}
