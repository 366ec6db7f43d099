#pragma once

#include <QString>

#include <memory>

#include "Platform/Views/SwipeCardView.h"
#include "UIExtensions/ImageCache/ImageLoader.h"
#include "ViewControllers/Discovery/Person.h"

class ImageLabelView;

namespace platform {
class Label;
}

// One card of the swipe-to-choose screen: the member's photo over the whole
// card and a white strip of kStripHeight points at its foot with the
// nickname and age ("nick   25岁") and the distance or province line. Its
// like indicator is "_button_like1", its nope indicator "_button_dislike3".
class ChoosePersonView : public platform::SwipeCardView {
  public:
    static constexpr double kStripHeight = 40;

    ChoosePersonView(const QRectF& frame, Person person, platform::SwipeOptions options);

    const Person& person() const { return person_; }
    platform::View* informationView() const { return informationView_.get(); }
    platform::Label* nameLabel() const { return nameLabel_.get(); }
    ImageLabelView* cameraImageLabelView() const { return cameraImageLabelView_.get(); }

    // An element whose right part starts `x` points from the strip's left:
    // its frame is (x - 77, -21, 42, strip height), keeping its distance to
    // the strip's right edge.
    std::shared_ptr<ImageLabelView> buildImageLabelViewLeftOf(const platform::Image& icon,
                                                              const QString& text, double x) const;

  private:
    void constructInformationView();
    void constructNameLabel();
    void constructCameraImageLabelView();

    Person person_;
    std::shared_ptr<platform::View> informationView_;
    std::shared_ptr<platform::Label> nameLabel_;
    std::shared_ptr<ImageLabelView> cameraImageLabelView_;
    ImageLoadTarget photoLoad_;
};
