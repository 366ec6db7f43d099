/*
 * Makes bar items and turns them into views. Each factory fills one kind of content (a title, an
 * image, a system item or a custom view) together with the action. makeView() builds what a bar
 * shows: either the item's custom view or a button whose tap calls trigger(). The button copies
 * the item's title, image, tint and enabled flag when it is made, so later changes to the item do
 * not reach a button that already exists.
 */
#include "Platform/Screens/BarButtonItem.h"

#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/View.h"

namespace platform {

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(const QString& title, Style style,
                                                        Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->title_ = title;
    item->style_ = style;
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(const Image& image, Style style,
                                                        Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->image_ = image;
    item->style_ = style;
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withSystemItem(SystemItem systemItem, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->systemItem_ = systemItem;
    // Only the Done system item gets the Done style, which makeView() draws in a bold font.
    item->style_ = systemItem == SystemItem::Done ? Style::Done : Style::Plain;
    item->action_ = std::move(action);
    return item;
}

// No action is set here; makeView() returns the custom view unchanged, with no tint, no enabled
// state and no tap wiring.
std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view) {
    auto item = std::make_shared<BarButtonItem>();
    item->customView_ = std::move(view);
    return item;
}

void BarButtonItem::trigger() const {
    // A disabled item, or one without an action, does nothing.
    if (enabled_ && action_) {
        action_();
    }
}

QString BarButtonItem::displayTitle() const {
    // A title that is set always wins; otherwise each system item has a fixed text, and None or
    // FlexibleSpace give an empty string.
    if (!title_.isEmpty()) {
        return title_;
    }
    switch (systemItem_) {
        case SystemItem::Done:
            return QStringLiteral("完成");
        case SystemItem::Cancel:
            return QStringLiteral("取消");
        case SystemItem::Stop:
            return QStringLiteral("✕");
        case SystemItem::Add:
            return QStringLiteral("+");
        case SystemItem::Edit:
            return QStringLiteral("编辑");
        case SystemItem::Save:
            return QStringLiteral("保存");
        case SystemItem::None:
        case SystemItem::FlexibleSpace:
            break;
    }
    return {};
}

std::shared_ptr<View> BarButtonItem::makeView(const std::shared_ptr<BarButtonItem>& item,
                                              const QColor& barTint) {
    if (auto custom = item->customView()) {
        return custom;
    }
    auto button = View::make<Button>();
    // An invalid item tint, which is the default, falls back to the bar's tint.
    const QColor tint = item->tintColor().isValid() ? item->tintColor() : barTint;
    // An image takes precedence over a title; with both set, only the image is shown.
    if (!item->image().isNull()) {
        button->setImage(item->image());
    } else {
        button->setTitle(item->displayTitle());
        button->setTitleColor(tint);
        // The disabled title uses the same color at alpha 90 out of 255.
        button->setTitleColor(QColor(tint.red(), tint.green(), tint.blue(), 90),
                              ControlStateDisabled);
        button->titleLabel()->setFont(item->style() == Style::Done ? Font::boldSystemFont(16)
                                                                   : Font::systemFont(16));
    }
    button->setEnabled(item->isEnabled());
    // Sizes the button to its image or title only after the font has been chosen.
    button->sizeToFit();
    // The handler holds the item weakly, so a button that outlives its item ignores taps;
    // trigger() checks the item's enabled flag at the moment of the tap.
    std::weak_ptr<BarButtonItem> weakItem = item;
    button->addTarget(ControlEventTouchUpInside, [weakItem](Control&) {
        if (auto it = weakItem.lock()) {
            it->trigger();
        }
    });
    return button;
}

}  // namespace platform
