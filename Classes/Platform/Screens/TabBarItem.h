/*
 * Holds a screen's tab title, pictures, badge text, tag and enabled flag, and calls one change
 * handler after a change. Title and badge notify only when the new text differs. Pictures and the
 * enabled flag notify on every set, and the tag never does. Only one handler is kept, so a later
 * setChangeHandler replaces the earlier one.
 */
#pragma once

#include <QString>

#include <functional>

#include "Platform/Views/Image.h"

namespace platform {

// What a screen shows in a tab bar: title, picture, selected picture and a
// badge text (empty: no badge).
class TabBarItem {
  public:
    QString title() const { return title_; }
    void setTitle(const QString& title) {
        if (title != title_) {
            title_ = title, notify();
        }
    }
    Image image() const { return image_; }
    void setImage(const Image& image) { image_ = image, notify(); }
    Image selectedImage() const { return selectedImage_; }
    void setSelectedImage(const Image& image) { selectedImage_ = image, notify(); }
    QString badgeValue() const { return badge_; }
    void setBadgeValue(const QString& badge) {
        if (badge != badge_) {
            badge_ = badge, notify();
        }
    }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled, notify(); }

    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

  private:
    void notify() {
        if (changed_) {
            changed_();
        }
    }

    QString title_;
    Image image_;
    Image selectedImage_;
    QString badge_;
    int tag_ = 0;
    bool enabled_ = true;
    std::function<void()> changed_;
};

}  // namespace platform
