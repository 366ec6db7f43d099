/*
 * Builds one swipe card for the choose screen. The base SwipeCardView gets the caller's swipe
 * options plus this card's like and nope indicator images from cardOptions. The constructor then
 * sets up the full-card photo, starts loading it in the background, and adds the white information
 * strip holding the name label and the photo-count element. The strip must be built before its
 * labels, because they take their sizes from its bounds.
 */
#include "ViewControllers/Discovery/ChoosePersonView.h"

#include <cmath>

#include "Network/Util.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "ViewControllers/Discovery/ImageLabelView.h"

using platform::Bundle;
using platform::View;

namespace {

// Runs inside the base initializer, so the indicator images are already in the options when
// SwipeCardView is constructed.
platform::SwipeCardView::Options cardOptions(platform::SwipeOptions swipe) {
    platform::SwipeCardView::Options options;
    options.swipe = std::move(swipe);
    options.likedImage = Bundle::image(QStringLiteral("_button_like1"));
    options.nopeImage = Bundle::image(QStringLiteral("_button_dislike3"));
    return options;
}

}  // namespace

ChoosePersonView::ChoosePersonView(const QRectF& frame, Person person,
                                   platform::SwipeOptions options)
    : SwipeCardView(frame, cardOptions(std::move(options))), person_(std::move(person)) {
    platform::ImageView* photo = imageView();
    photo->setContentMode(platform::ContentMode::ScaleAspectFill);
    photo->setClipsToBounds(true);
    photo->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight |
                               platform::FlexibleBottomMargin);
    // The load callback holds the image view only weakly, so a result that arrives after the card
    // is gone is dropped. The static_pointer_cast below relies on this view being the ImageView
    // returned by imageView().
    std::weak_ptr<platform::View> shown = photo->weak_from_this();
    const QString address = Util::getImagePath(person_.image);
    // An empty path from getImagePath starts no load and leaves the photo unset. A null image in
    // the result is ignored as well.
    if (!address.isEmpty()) {
        photoLoad_.load(address, {}, [shown](ImageLoader::Result result) {
            auto view = std::static_pointer_cast<platform::ImageView>(shown.lock());
            if (view && !result.image.isNull()) {
                view->setImage(result.image);
            }
        });
    }
    constructInformationView();
}

void ChoosePersonView::constructInformationView() {
    const QRectF b = bounds();
    informationView_ =
        View::make<View>(QRectF(0, b.height() - kStripHeight, b.width(), kStripHeight));
    informationView_->setBackgroundColor(Qt::white);
    informationView_->setClipsToBounds(true);
    informationView_->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleTopMargin);
    addSubview(informationView_);
    constructNameLabel();
    constructCameraImageLabelView();
}

void ChoosePersonView::constructNameLabel() {
    const QRectF strip = informationView_->bounds();
    nameLabel_ = View::make<platform::Label>(
        QRectF(8, 2, std::floor(strip.width() / 2 + 100), strip.height() - 5));
    nameLabel_->setFont(platform::Font::systemFont(14));
    nameLabel_->setText(
        QStringLiteral("%1   %2岁").arg(person_.name, QString::number(person_.age)));
    informationView_->addSubview(nameLabel_);
}

void ChoosePersonView::constructCameraImageLabelView() {
    // For a 300-point strip, x is 290 and the element's frame starts at 213 and is 42 wide. Its
    // right edge is therefore 45 points inside the strip's right edge.
    const double right = informationView_->bounds().width() - 10;
    cameraImageLabelView_ =
        buildImageLabelViewLeftOf(Bundle::image(QStringLiteral("distance")),
                                  QStringLiteral("    %1").arg(person_.numberOfPhotos), right);
    informationView_->addSubview(cameraImageLabelView_);
}

std::shared_ptr<ImageLabelView> ChoosePersonView::buildImageLabelViewLeftOf(
    const platform::Image& icon, const QString& text, double x) const {
    // Falls back to kStripHeight when the strip has not been built yet.
    const double height = informationView_ ? informationView_->bounds().height() : kStripHeight;
    auto element = View::make<ImageLabelView>(QRectF(x - 77, -21, 42, height), icon, text);
    element->setAutoresizingMask(platform::FlexibleLeftMargin);
    return element;
}
