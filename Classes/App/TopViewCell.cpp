/*
 * Builds the notice row entirely in code inside contentView: a round avatar, a bold white
 * nickname, a grey text of up to two lines cut with an ellipsis, and a small kind mark. The frames
 * set here are starting points only. layoutSubviews pins the mark to the right edge and stretches
 * both labels to the content width.
 */
#include "App/TopViewCell.h"

#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"

using namespace platform;

TopViewCell::TopViewCell() : TableViewCell(Style::Default, QString::fromLatin1(kNibName)) {
    imageAvatar_ = View::make<ImageView>(QRectF(15, 25, 60, 60));
    imageAvatar_->setContentMode(ContentMode::ScaleAspectFill);
    imageAvatar_->setClipsToBounds(true);
    // A radius of half the 60-point side, with clipping, makes the avatar a circle.
    imageAvatar_->setCornerRadius(30);
    Accessibility::setIdentifier(*imageAvatar_, QStringLiteral("notice.avatar"));

    nickname_ = View::make<Label>(QRectF(90, 26, 180, 22));
    nickname_->setFont(Font::boldSystemFont(16));
    nickname_->setTextColor(Qt::white);

    textContent_ = View::make<Label>(QRectF(90, 52, 215, 38));
    textContent_->setFont(Font::systemFont(13));
    textContent_->setTextColor(QColor(0xDD, 0xDD, 0xDD));
    textContent_->setNumberOfLines(2);
    textContent_->setLineBreakMode(LineBreakMode::TruncatingTail);

    imageMark_ = View::make<ImageView>(QRectF(280, 27, 20, 20));
    imageMark_->setContentMode(ContentMode::ScaleAspectFit);

    for (const View::Ptr& view : {View::Ptr(imageAvatar_), View::Ptr(nickname_),
                                  View::Ptr(textContent_), View::Ptr(imageMark_)}) {
        contentView()->addSubview(view);
    }

    auto tap = TapGestureRecognizer::make([this](GestureRecognizer&) {
        if (onTap) {
            onTap(*this);
        }
    });
    tap->setCancelsTouchesInView(false);
    addGestureRecognizer(tap);
}

void TopViewCell::registerNib() {
    // This is the factory that TopView's cellForRow loads by kNibName; it builds the same
    // code-made cell as the constructor.
    StoryboardRegistry::shared().registerViewNib(QString::fromLatin1(kNibName),
                                                 [] { return View::make<TopViewCell>(); });
}

void TopViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().width();
    // On a 375-wide content view the mark sits at x 339, the nickname is 239 wide and the text
    // 270. qMax holds a width at 0 once the content view is narrower than 136 or 105 points.
    imageMark_->setFrame(QRectF(width - 36, 27, 20, 20));
    nickname_->setFrame(QRectF(90, 26, qMax(0.0, width - 136), 22));
    textContent_->setFrame(QRectF(90, 52, qMax(0.0, width - 105), 38));
}
