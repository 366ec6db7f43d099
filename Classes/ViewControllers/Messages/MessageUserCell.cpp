/*
 * Builds one bubble cell and places its parts once its page is measured. The constructor lays out
 * the date, the round avatar on the sender's side, the bubble picture and the page view from the
 * screen width at that moment. geometry() turns a measured page into frames and a row height, and
 * applyGeometry puts the picture and page there. setAvatar shows the default picture at once and
 * swaps in the loaded one if it arrives.
 */
#include "ViewControllers/Messages/MessageUserCell.h"

#include "Network/Util.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/WebView.h"
#include "Session/UsersManager.h"
#include "ViewControllers/Messages/MessageCellStyle.h"

using namespace platform;

namespace {

constexpr double kWebViewLeft = 52;
constexpr double kWebViewTop = 19;
constexpr double kPageMargin = 8;  // the page's own margin around its block

// Decoded once for the process (MessageCellStyle keeps it), not per bubble.
Image bubble(bool own) {
    // The 14-point top and bottom and 21-point side caps stay unstretched, so the corners keep
    // their shape at any bubble size.
    return MessageCellStyle::picture(own ? QStringLiteral("bubble-flat-right")
                                         : QStringLiteral("bubble-flat-incoming"))
        .resizable(EdgeInsets{14, 21, 14, 21});
}

}  // namespace

// The bubble is 14 wider and 24 taller than the text block. Example, own, screen 375, block
// 200×40, page 60: width 214, x = 375 − 80 − 214 + 30 = 111, background (111, 18, 214, 64), row
// height max(52, 94) = 94. Partner bubbles always start at x 50.
MessageUserCell::Geometry MessageUserCell::geometry(bool own, double screenWidth,
                                                    const QSizeF& block, double pageHeight) {
    const double width = block.width() + 14;
    const double x = own ? screenWidth - 80 - width + 30 : 50;
    return Geometry{QRectF(x, 18, width, block.height() + 24), pageHeight,
                    std::max(52.0, pageHeight + 34)};
}

MessageUserCell::MessageUserCell(bool own, const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier), own_(own) {
    // Frames come from the screen width when the cell is built; nothing later relays them out for
    // another width.
    const double width = ViewController::screenBounds().width();
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    setShowsSeparator(false);
    date_ = View::make<Label>(QRectF(0, 1, width, 16));
    date_->setFont(Font::systemFont(11));
    date_->setTextColor(QColor(191, 191, 191));
    date_->setTextAlignment(TextAlignment::Center);
    // A 40-point square with radius 20 makes a circle, 8 points from the sender's edge.
    avatar_ = View::make<ImageView>(own ? QRectF(width - 48, 18, 40, 40) : QRectF(8, 18, 40, 40));
    avatar_->setCornerRadius(20);
    avatar_->setClipsToBounds(true);
    avatar_->setContentMode(ContentMode::ScaleAspectFill);
    avatar_->setUserInteractionEnabled(true);
    Accessibility::setIdentifier(*avatar_, own ? QStringLiteral("assistant.ownAvatar")
                                               : QStringLiteral("assistant.partnerAvatar"));
    // No frame until applyGeometry sets one.
    background_ = View::make<ImageView>();
    // Leaves 52 points on each side; the height of 20 holds only until the page is measured.
    webView_ = View::make<WebView>(QRectF(kWebViewLeft, kWebViewTop, width - 104, 20));
    webView_->setBackgroundColor(Qt::transparent);
    for (const View::Ptr& view :
         {View::Ptr(background_), View::Ptr(date_), View::Ptr(avatar_), View::Ptr(webView_)}) {
        contentView()->addSubview(view);
    }
}

void MessageUserCell::registerNibs() {
    auto& registry = StoryboardRegistry::shared();
    // Each nib builds a cell for its side and uses its own nib name as the reuse identifier.
    registry.registerViewNib(QString::fromLatin1(kLeftNib), [] {
        return View::make<MessageUserCell>(false, QString::fromLatin1(kLeftNib));
    });
    registry.registerViewNib(QString::fromLatin1(kRightNib), [] {
        return View::make<MessageUserCell>(true, QString::fromLatin1(kRightNib));
    });
}

void MessageUserCell::setAvatar(const QString& url) {
    // The default picture shows until the load brings a non-null image; the weak pointer keeps a
    // pending load from holding the view alive.
    avatar_->setImage(Image(UsersManager::share().getDefaultAvatar()));
    std::weak_ptr<ImageView> weak = avatar_;
    avatarLoad_.load(Util::getImagePath(url), ImageLoader::Options{},
                     [weak](const ImageLoader::Result& result) {
                         if (auto view = weak.lock(); view && !result.image.isNull()) {
                             view->setImage(result.image);
                         }
                     });
}

void MessageUserCell::applyGeometry(const Geometry& geometry, const QSizeF& block) {
    background_->setImage(bubble(own_));
    background_->setFrame(geometry.background);
    QRectF page = webView_->frame();
    page.setHeight(geometry.webViewHeight);
    // Partner pages keep the constructor's left edge and width and change only height. Example,
    // own, block width 200, bubble right edge 325: width 216, left = 325 − 10 − 216 + 8 = 107.
    if (own_) {
        // The block floats to the right of the page: the page keeps only
        // the block and its margin, flush with the bubble's right end.
        const double width = block.width() + 2 * kPageMargin;
        page.setLeft(geometry.background.right() - 10 - width + kPageMargin);
        page.setWidth(width);
    }
    webView_->setFrame(page);
}
