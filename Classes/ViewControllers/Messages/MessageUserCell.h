#pragma once

#include <QSizeF>
#include <QString>

#include <memory>

#include "Platform/Views/TableViewCell.h"
#include "UIExtensions/ImageCache/ImageLoader.h"

namespace platform {
class ImageView;
class Label;
class WebView;
}  // namespace platform

// One bubble of the assistant dialogue: the sender's round avatar, the time
// and a small page view that renders the message's HTML over a stretched
// bubble picture (nib "MessageUserLeftCell" for the partner,
// "MessageUserRightCell" for the member). Each message keeps its own cell,
// so its page loads and is measured once.
class MessageUserCell : public platform::TableViewCell {
  public:
    static constexpr const char* kLeftNib = "MessageUserLeftCell";
    static constexpr const char* kRightNib = "MessageUserRightCell";

    // Where the bubble's picture and page go once the page is measured.
    struct Geometry {
        QRectF background;
        double webViewHeight = 0;
        double rowHeight = 0;
    };
    // `block`: the page's content block (its text), `pageHeight`: the whole
    // page's height; `own` bubbles sit on the right.
    static Geometry geometry(bool own, double screenWidth, const QSizeF& block, double pageHeight);

    MessageUserCell(bool own, const QString& reuseIdentifier);
    [[gnu::cold]] static void registerNibs();

    bool isOwn() const { return own_; }
    void setAvatar(const QString& url);
    // Places the bubble picture and the page as measured.
    void applyGeometry(const Geometry& geometry, const QSizeF& block);

    platform::WebView* _webView() const { return webView_.get(); }
    platform::ImageView* _imageViewAvatar() const { return avatar_.get(); }
    platform::ImageView* _imageViewBackground() const { return background_.get(); }
    platform::Label* _lable_date() const { return date_.get(); }

  private:
    bool own_;
    std::shared_ptr<platform::WebView> webView_;
    std::shared_ptr<platform::ImageView> avatar_;
    std::shared_ptr<platform::ImageView> background_;
    std::shared_ptr<platform::Label> date_;
    ImageLoadTarget avatarLoad_;
};
