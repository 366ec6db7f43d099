/*
 * Builds a two-tab bar in code: two buttons, each half the screen wide, a grey rule along the
 * bottom, and a red underline that starts under tab 0. A tap recolours both tabs, slides the
 * underline under the tapped one, reports the tab's tag to the action if one is set, and records
 * that tag.
 */
#include "ViewControllers/Gifts/MenuCustomView.h"

#include "Platform/Core/DeviceInfo.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/ZDColorReverse.h"

using platform::Button;
using platform::View;

namespace {

QColor hex(const char* text) {
    return ZDColorReverse::colorWithHexString(QLatin1String(text));
}

}  // namespace

MenuCustomView::MenuCustomView(const QRectF& frame) : View(frame) {
    // Widths come from the screen, not the frame; on a 375-point screen each tab is 187.5 wide,
    // and the second starts at 187.5.
    const double w = platform::DeviceInfo::screenSize().width();
    const double h = frame.height();
    // The underline is 2 high and ends 1 point above the bottom, where the 1-point rule lies.
    bottomLine_ = View::make(QRectF(0, h - 3, w / 2, 2));
    bottomLine_->setBackgroundColor(QColor(223, 33, 79));
    bottomLine_->setHidden(true);
    addSubview(bottomLine_);
    const QString titles[2] = {QStringLiteral("收到礼物"), QStringLiteral("送出礼物")};
    for (int i = 0; i < 2; ++i) {
        auto tab = View::make<Button>();
        tab->setFrame(QRectF(i * w / 2, 0, w / 2, 39));
        tab->setTitle(titles[i]);
        tab->titleLabel()->setFont(platform::Font::systemFont(15));
        // The tag is the tab's index, which btnClick uses for the underline's place and the
        // report.
        tab->setTag(i);
        platform::Accessibility::setIdentifier(
            *tab, i == 0 ? QStringLiteral("gifts.received") : QStringLiteral("gifts.given"));
        tab->addTarget(platform::ControlEventTouchUpInside, [this](platform::Control& sender) {
            btnClick(static_cast<Button&>(sender));
        });
        if (i == 0) {
            bottomLine_->setHidden(false);
            current_ = tab.get();
        }
        setShowHighlight(i == 0, *tab);
        buttons_[i] = tab;
        addSubview(tab);
        auto line = View::make(QRectF(0, h - 1, w, 1));
        line->setBackgroundColor(hex("#cccccc"));
        addSubview(line);
    }
}

Button* MenuCustomView::button(int index) const {
    // Any index other than 0 or 1 gives null.
    return index == 0 || index == 1 ? buttons_[index].get() : nullptr;
}

void MenuCustomView::setShowHighlight(bool selected, Button& tab) {
    tab.setTitleColor(selected ? hex("#333333") : hex("#888888"));
}

void MenuCustomView::showLineAnimated(int index) {
    const double w = platform::DeviceInfo::screenSize().width();
    const double h = bounds().height();
    bottomLine_->setHidden(false);
    // Slides over 0.35 s to x = index × w / 2; for index 1 on a 375-point screen, that is 187.5.
    View::animate(kLineSeconds, [this, index, w, h] {
        bottomLine_->setFrame(QRectF(index * w / 2, h - 3, w / 2, 2));
    });
}

void MenuCustomView::btnClick(Button& sender) {
    const int tag = sender.tag();
    // Every tab is recoloured: the tapped one dark, the other grey.
    for (const auto& tab : buttons_) {
        setShowHighlight(tab.get() == &sender, *tab);
    }
    showLineAnimated(tag);
    // Reported even when the tapped tab was already the chosen one; with no action set, nothing is
    // called.
    if (chooseMenuButtonAction_) {
        chooseMenuButtonAction_(tag);
    }
    lastTag_ = tag;
    current_ = &sender;
}
