/*
 * Lays out an answer choice row: a wrapping 14-point label on the left and two round 30-point
 * avatars at the right edge. All three are placed in layoutSubviews from the content view's
 * bounds.
 */
#include "ViewControllers/Questions/AnswerDidSeeCell.h"

#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/ImageCache/WebImageView.h"

using platform::View;

namespace {

constexpr double kAvatarSide = 30;

std::shared_ptr<WebImageView> roundAvatar(View& parent) {
    auto image = View::make<WebImageView>();
    image->setContentMode(platform::ContentMode::ScaleAspectFill);
    image->setCornerRadius(kAvatarSide / 2);
    image->setClipsToBounds(true);
    parent.addSubview(image);
    return image;
}

}  // namespace

AnswerDidSeeCell::AnswerDidSeeCell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    setShowsSeparator(false);
    _answerLable = View::make<platform::Label>();
    _answerLable->setFont(platform::Font::systemFont(14));
    _answerLable->setTextColor(QColor(0x33, 0x33, 0x33));
    _answerLable->setNumberOfLines(0);
    contentView()->addSubview(_answerLable);
    _userImage1 = roundAvatar(*contentView());
    _userImage2 = roundAvatar(*contentView());
}

// On a content view 375 wide and 41 high, the avatars sit at x 295 and x 330, 5.5 points from the
// top, and the label spans x 15 to 275.
void AnswerDidSeeCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRectF box = contentView()->bounds();
    const double top = (box.height() - kAvatarSide) / 2;
    _userImage2->setFrame(QRectF(box.width() - 15 - kAvatarSide, top, kAvatarSide, kAvatarSide));
    _userImage1->setFrame(
        QRectF(box.width() - 20 - 2 * kAvatarSide, top, kAvatarSide, kAvatarSide));
    _answerLable->setFrame(QRectF(15, 0, box.width() - 40 - 2 * kAvatarSide - 15, box.height()));
}
