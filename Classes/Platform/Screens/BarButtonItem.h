#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <memory>

#include "Platform/Views/Image.h"

namespace platform {

class View;

// An item of a navigation bar: a title, a picture, a system item or a custom
// view, with the action its tap runs.
class BarButtonItem {
  public:
    enum class Style { Plain, Bordered, Done };
    enum class SystemItem { None, Done, Cancel, Stop, Add, Edit, Save, FlexibleSpace };
    using Action = std::function<void()>;

    BarButtonItem() = default;
    static std::shared_ptr<BarButtonItem> withTitle(const QString& title, Style style,
                                                    Action action);
    static std::shared_ptr<BarButtonItem> withImage(const Image& image, Style style, Action action);
    static std::shared_ptr<BarButtonItem> withSystemItem(SystemItem item, Action action);
    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);

    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    Image image() const { return image_; }
    void setImage(const Image& image) { image_ = image; }
    Style style() const { return style_; }
    void setStyle(Style style) { style_ = style; }
    SystemItem systemItem() const { return systemItem_; }
    std::shared_ptr<View> customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view) { customView_ = std::move(view); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    QColor tintColor() const { return tintColor_; }  // invalid: the bar's tint
    void setTintColor(const QColor& color) { tintColor_ = color; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    void setAction(Action action) { action_ = std::move(action); }
    // Runs the action when the item is enabled (what a tap does).
    void trigger() const;

    // The text a title-less system item shows.
    QString displayTitle() const;
    // What a bar shows for the item: its custom view, or a button with its
    // picture or title in the tint (the item's own, else `barTint`) whose tap
    // triggers the item.
    static std::shared_ptr<View> makeView(const std::shared_ptr<BarButtonItem>& item,
                                          const QColor& barTint);

  private:
    QString title_;
    Image image_;
    Style style_ = Style::Plain;
    SystemItem systemItem_ = SystemItem::None;
    std::shared_ptr<View> customView_;
    bool enabled_ = true;
    QColor tintColor_;
    int tag_ = 0;
    Action action_;
};

using BarButtonItemPtr = std::shared_ptr<BarButtonItem>;

}  // namespace platform
