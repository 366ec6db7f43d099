#pragma once

#include <functional>
#include <memory>

#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/View.h"

// The "more" panel under the chat input bar: take a picture, pick a photo,
// invite the partner to answer questions; each a button with its label. The
// panel only shows; its owner attaches the actions, and switches looks and
// the question invite's visibility for burn-after-reading.
//
// Made from the nib "ZDMoreView" (registerNib), W × kHeight, no
// autoresizing. Main thread.
class ZDMoreView : public platform::View {
  public:
    static constexpr double kHeight = 110;

    [[gnu::cold]] static void registerNib();
    // The panel from its nib (null when the nib is not registered).
    static std::shared_ptr<ZDMoreView> moreView();

    explicit ZDMoreView(double width);

    // Attaches `action` on touch up inside to the take-picture button
    // (subType 0, type 1), the photo button (subType 1, type 1) or the
    // question-invite button (subType 2, any type); other values attach
    // nothing.
    void addTarget(std::function<void()> action, int type, int subType);

    platform::Button* takePictureBtn() const { return takePictureBtn_.get(); }
    platform::Button* photoBtn() const { return photoBtn_.get(); }
    platform::Button* sureTalkBtn() const { return sureTalkBtn_.get(); }
    platform::Label* takePictureLabel() const { return takePictureLabel_.get(); }
    platform::Label* photoLabel() const { return photoLabel_.get(); }
    platform::Label* sureTalkLabel() const { return sureTalkLabel_.get(); }

  private:
    void addItem(int index, const QString& image, const QString& title,
                 std::shared_ptr<platform::Button>& button,
                 std::shared_ptr<platform::Label>& label);

    std::shared_ptr<platform::Button> takePictureBtn_;
    std::shared_ptr<platform::Button> photoBtn_;
    std::shared_ptr<platform::Button> sureTalkBtn_;
    std::shared_ptr<platform::Label> takePictureLabel_;
    std::shared_ptr<platform::Label> photoLabel_;
    std::shared_ptr<platform::Label> sureTalkLabel_;
};
