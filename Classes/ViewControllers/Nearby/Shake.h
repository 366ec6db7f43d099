#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Models/ModeSearchItem.h"
#include "Network/Parameters.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Services/SystemSounds.h"
#include "Util/HeldRecords.h"
#include "Util/NewestLoad.h"

class WebImageView;

namespace platform {
class Button;
class ImageView;
class Label;
class Timer;
}  // namespace platform

// Shake to draw a member (the nib "Shake"). A shake of the device, or the
// shake button, vibrates, plays a sound, splits the screen's halves apart
// and back, and asks the service for up to 60 members; one is drawn at
// random and, 0.8 s after the answer and one second more, revealed as a
// small card with a sound. A tap on the card shows the member large with
// "有感觉" (greet) and "没感觉" (pass). A draw with no member, an error, or a
// member this screen revealed before ends in the failure notice and its
// sound instead. Avatar addresses are used as they come (a bare path is
// taken on the API's host).
//
// A new shake supersedes the draw before it: its pending reveal or notice is
// cancelled, every loading view goes, and a late answer to the old request
// is dropped. The pauses run on the main queue's clock. Each opening of the
// screen is a new screen: what it revealed lasts one visit.
//
// Main thread only; answers and delayed steps end with the screen.
class Shake : public platform::ViewController {
  public:
    static constexpr const char* kNibName = "Shake";
    static constexpr double kPause = 0.8;
    static constexpr double kRevealDelay = 1.0;
    static constexpr double kLoadingSeconds = 2.0;
    static constexpr double kSplitSeconds = 0.5;

    [[gnu::cold]] static void registerNib();

    Shake();
    ~Shake() override;

    using RandomSource = std::function<quint32()>;
    void setRandomSource(RandomSource source) { random_ = std::move(source); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool canBecomeFirstResponder() const override { return true; }
    bool prefersStatusBarHidden() const override { return true; }
    void motionBegan(platform::EventSubtype motion) override;
    void motionEnded(platform::EventSubtype motion) override;

    // The layout's shake button and back button.
    void btn();
    void cacel();
    void tapView();
    void onTapRing();
    void notFeelingSend();

    // Texts of the card and the detail for a member.
    static QString cardText(const ModeSearchItem& member);
    static QString detailText(const ModeSearchItem& member);

    // --- What tests and tools read ---
    const QStringList& revealedUids() const { return arrayUserUid_; }
    const std::optional<ModeSearchItem>& shakeUser() const { return shakeUser_; }
    platform::View* userView() const { return userView_.get(); }
    platform::View* detailView() const { return detailView_.get(); }
    platform::View* failedView() const { return userLoadFailedView_.get(); }
    platform::Label* userName() const { return userName_.get(); }
    platform::Label* userDesc() const { return userDesc_.get(); }
    platform::Label* detailDesc() const { return detailDesc_.get(); }
    platform::ImageView* upImage() const { return upImage_.get(); }
    platform::ImageView* downImage() const { return downImage_.get(); }
    platform::Label* textLab1() const { return textLab1_.get(); }
    // Whether the current draw waits for its answer.
    bool isWaitingForAnswer() const { return draws_.isLoading(); }
    // Loading views on the screen now.
    int loadingViewCount() const;

  private:
    void startDraw();
    void addAnimations();
    void getShake();
    void answered(const Read<held::ShakeResult>& draw, std::optional<ModeSearchItem> member);
    void showShakeUser(const ModeSearchItem& member);
    void endShake();
    void stepUserLoad();
    void removeLoadingView();
    void removeAllLoadingViews();
    void stepUserLoadFailedView();
    void hideResults();
    void cancelPending();
    void later(double seconds, std::function<void()> step);
    void popIn(platform::View& view);
    void play(platform::SystemSounds::SoundId sound);

    void buildHalves(platform::View& root);
    void buildCard(platform::View& root);
    void buildDetail(platform::View& root);
    void buildButtons(platform::View& root);
    void detailFrame();

    RandomSource random_;
    Parameters params_;
    QStringList arrayUserUid_;
    std::optional<ModeSearchItem> shakeUser_;
    NewestLoad<held::ShakeResult> draws_;  // a new shake's draw supersedes the one out
    std::vector<std::shared_ptr<platform::Timer>> pending_;
    platform::SystemSounds::SoundId shakeSound_ = 0;
    platform::SystemSounds::SoundId successSound_ = 0;
    platform::SystemSounds::SoundId faildSound_ = 0;

    std::shared_ptr<platform::View> viewUserLoading_;
    std::vector<std::shared_ptr<platform::View>> loadingViews_;
    std::shared_ptr<platform::View> userLoadFailedView_;
    std::shared_ptr<platform::ImageView> upImage_;
    std::shared_ptr<platform::ImageView> downImage_;
    std::shared_ptr<platform::ImageView> imageSun_;
    std::shared_ptr<platform::Label> labelText_;
    std::shared_ptr<platform::View> userView_;
    std::shared_ptr<WebImageView> userIcon_;
    std::shared_ptr<WebImageView> imageViewLittleCorner_;
    std::shared_ptr<platform::Label> userName_;
    std::shared_ptr<platform::Label> userDesc_;
    std::shared_ptr<platform::View> detailView_;
    std::shared_ptr<WebImageView> detailIcon_;
    std::shared_ptr<platform::Label> detailDesc_;
    std::shared_ptr<platform::Label> textLab1_;
    std::shared_ptr<platform::ImageView> smallLoveImg_;
    std::shared_ptr<platform::Label> textLab2_;
    std::shared_ptr<platform::ImageView> ringImage_;
    std::shared_ptr<platform::ImageView> passImage_;
};
