/*
 * Runs the shake screen's draws. startDraw cancels the previous draw's pending steps and loading
 * views, plays the vibration, sound and split animation, then getShake asks for a page of 60
 * members. Answers go through draws_, so only the newest draw's answer counts; answered picks one
 * at random, turns uids revealed before into a failure, and schedules the reveal or the failure
 * notice through later, which keeps each timer in pending_ so the next shake can cancel it. Sounds
 * are made in viewDidLoad and disposed in the destructor.
 */
#include "ViewControllers/Nearby/Shake.h"

#include <QRandomGenerator>

#include "App/AppDelegate.h"
#include "App/FrameNotices.h"
#include "App/UsageStatsManager.h"
#include "Core/Log.h"
#include "Models/Discovery/ModeShake.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Animation/BasicAnimation.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Session/UsersManager.h"
#include "UIExtensions/ImageCache/WebImageView.h"

namespace {

constexpr double kPopInSeconds = 0.4;

// Makes a system sound from a bundled wav resource of the given name.
platform::SystemSounds::SoundId bundleSound(const char* name) {
    return platform::SystemSounds::shared().createSound(
        platform::Bundle::pathForResource(QLatin1String(name), QStringLiteral("wav")));
}

}  // namespace

// Qt's global generator is the default source; setRandomSource swaps it out.
Shake::Shake() : random_([] { return QRandomGenerator::global()->generate(); }) {
    setHidesBottomBarWhenPushed(true);
}

Shake::~Shake() {
    // An id left at 0 means viewDidLoad never made that sound, so it is skipped.
    for (auto id : {shakeSound_, successSound_, faildSound_}) {
        if (id != 0) {
            platform::SystemSounds::shared().disposeSound(id);
        }
    }
}

void Shake::viewDidLoad() {
    // The revealed uids start empty on each load, so a member is refused as a repeat only within
    // one visit.
    arrayUserUid_.clear();
    if (AppDelegate* app = AppDelegate::shared()) {
        app->topWebViewVisible(false);
        app->setShowTopView(false);
    }
    params_.clear();
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(true, false);
    }
    shakeSound_ = bundleSound("shake_sound");
    successSound_ = bundleSound("success_sound");
    faildSound_ = bundleSound("faild_sound");
    detailFrame();
}

void Shake::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Paired with endShake in viewWillDisappear, so each appearance opens and closes one usage
    // period.
    UsageStatsManager::share().beginShake();
    FrameNotices::keepAway();
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(true, false);
    }
}

void Shake::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    UsageStatsManager::share().endShake();
}

void Shake::motionBegan(platform::EventSubtype motion) {
    // Any motion clears loading views and the label; only a shake starts a draw.
    removeAllLoadingViews();
    if (labelText_) {
        labelText_->removeFromSuperview();
        labelText_.reset();
    }
    if (motion == platform::EventSubtype::MotionShake) {
        startDraw();
    }
}

void Shake::motionEnded(platform::EventSubtype motion) {
    if (motion == platform::EventSubtype::MotionShake) {
        // A second vibration at the end of the shake, after startDraw's first.
        platform::SystemSounds::shared().vibrate();
    }
}

void Shake::btn() {
    startDraw();
}

void Shake::cacel() {
    if (auto* nav = navigationController()) {
        nav->popViewController(false);
    }
}

void Shake::startDraw() {
    // Cancelling first keeps a reveal or failure notice of the previous draw from firing over this
    // one; getShake comes last so its new loading view is not cleared here.
    cancelPending();
    removeAllLoadingViews();
    platform::SystemSounds::shared().vibrate();
    play(shakeSound_);
    addAnimations();
    hideResults();
    getShake();
}

void Shake::hideResults() {
    detailView_->setHidden(true);
    userLoadFailedView_->setHidden(true);
    userView_->setHidden(true);
}

void Shake::play(platform::SystemSounds::SoundId sound) {
    platform::SystemSounds::shared().playSound(sound);
}

void Shake::addAnimations() {
    const QRectF box = view()->bounds();
    // Each half moves to its target and back (autoreverse, one repeat), so the split lasts 2 × 0.5
    // = 1 s.
    const auto split = [](platform::View& half, const QPointF& to, const QString& key) {
        auto move = platform::BasicAnimation::make(QStringLiteral("position"));
        move->setToValue(to);
        move->setDuration(kSplitSeconds);
        move->setAutoreverses(true);
        move->setRepeatCount(1);
        move->setTimingFunction(platform::TimingFunction::easeOut());
        half.addAnimation(move, key);
    };
    split(*upImage_, QPointF(box.width() / 2, 40), QStringLiteral("translation"));
    split(*downImage_, QPointF(box.width() / 2, box.height() - 89), QStringLiteral("translation1"));

    // The seams along the inner edges, for the length of the split.
    for (const QRectF& seamFrame : {QRectF(0, upImage_->frame().height() - 3, box.width(), 3),
                                    QRectF(0, 0, box.width(), 3)}) {
        auto seam = platform::View::make<platform::View>(seamFrame);
        seam->setBackgroundColor(QColor(128, 128, 128));
        seam->setAlpha(0.7);
        seam->setShadowColor(Qt::black);
        seam->setShadowOffset(QSizeF(5, 5));
        seam->setShadowOpacity(0.8);
        (seamFrame.top() == 0 ? downImage_ : upImage_)->addSubview(seam);
        // Not one of the draw's pending steps: a new shake cancels those,
        // and the seams of the split before must still go.
        scheduleTimer(2 * kSplitSeconds, false,
                      [seam](platform::Timer&) { seam->removeFromSuperview(); });
    }
}

void Shake::getShake() {
    // Cleared so a ring tap while the answer is awaited greets nobody.
    shakeUser_.reset();
    stepUserLoad();
    params_.insert(QStringLiteral("page"), QStringLiteral("1"));
    params_.insert(QStringLiteral("per_page"), QStringLiteral("60"));
    // The token identifies this draw; answered ends it through draws_.end, which refuses a
    // superseded one.
    const auto draw = draws_.start();
    // Signed on a copy: every draw sends the same two keys, freshly signed.
    Parameters parameters = params_;
    HttpClientUtil::getShake(
        draw, parameters,
        platform::boundTo(
            this, [this, draw](std::optional<ModeShake> answer, std::optional<ApiError> error) {
                std::optional<ModeSearchItem> member;
                if (!error && answer && !answer->list.isEmpty()) {
                    // The index is random modulo the list size: with 60 members and a random value
                    // of 1234567, index 7 is drawn. An error or an empty list leaves no member.
                    member = answer->list.at(qsizetype(random_() % quint32(answer->list.size())));
                }
                answered(draw, std::move(member));
            }));
}

void Shake::answered(const Read<held::ShakeResult>& draw, std::optional<ModeSearchItem> member) {
    if (!draws_.end(draw)) {
        return;  // a later shake took over
    }
    // The loading view goes 2 s after any answer, success or failure.
    later(kLoadingSeconds, [this] { removeLoadingView(); });
    shakeUser_ = member;
    // A repeat is shown as a failure, although shakeUser_ keeps the repeated member.
    if (member && arrayUserUid_.contains(member->uid)) {
        qCInfo(lcUi) << "shake: 有相同的";
        member.reset();
    }
    if (!member) {
        later(kPause, [this] { stepUserLoadFailedView(); });
        return;
    }
    // The uid is recorded only when this step runs 0.8 s later, so a draw cancelled by a new shake
    // records nothing.
    later(kPause, [this, found = *member] {
        arrayUserUid_.append(found.uid);
        showShakeUser(found);
        endShake();
    });
}

void Shake::endShake() {
    // The card appears 0.8 + 1.0 = 1.8 s after the answer, hiding the loading view before its
    // removal at 2 s.
    later(kRevealDelay, [this] {
        userView_->setHidden(false);
        popIn(*userView_);
        if (viewUserLoading_) {
            viewUserLoading_->setHidden(true);
        }
        play(successSound_);
    });
}

void Shake::stepUserLoadFailedView() {
    later(kRevealDelay, [this] {
        // Hides the card and the detail so the failure notice shows alone.
        userView_->setHidden(true);
        detailView_->setHidden(true);
        userLoadFailedView_->setHidden(false);
        popIn(*userLoadFailedView_);
        if (viewUserLoading_) {
            viewUserLoading_->setHidden(true);
        }
        play(faildSound_);
    });
}

void Shake::popIn(platform::View& target) {
    auto scale = platform::BasicAnimation::make(QStringLiteral("transform.scale"));
    scale->setFromValue(0.0);
    scale->setToValue(1.0);
    scale->setDuration(kPopInSeconds);
    scale->setRepeatCount(1);
    target.addAnimation(scale, QStringLiteral("scale"));
}

void Shake::stepUserLoad() {
    // If the nib does not load, the draw goes on with no loading view.
    auto loaded =
        platform::StoryboardRegistry::shared().loadViewNib(QStringLiteral("UserLoadView"));
    if (!loaded) {
        return;
    }
    viewUserLoading_ = loaded.value;
    // Placed over the card's frame, where the result will appear.
    viewUserLoading_->setFrame(userView_->frame());
    view()->addSubview(viewUserLoading_);
    // Tracked so removeAllLoadingViews can clear it even after viewUserLoading_ points to a newer
    // one.
    loadingViews_.push_back(viewUserLoading_);
}

void Shake::removeLoadingView() {
    // Removes only the current loading view; older ones stay until removeAllLoadingViews.
    if (viewUserLoading_) {
        viewUserLoading_->removeFromSuperview();
        std::erase(loadingViews_, viewUserLoading_);
    }
}

void Shake::removeAllLoadingViews() {
    for (const auto& loading : loadingViews_) {
        loading->removeFromSuperview();
    }
    loadingViews_.clear();
    viewUserLoading_.reset();
}

// Counts only views still attached; 0 before the view is loaded.
int Shake::loadingViewCount() const {
    int count = 0;
    if (isViewLoaded()) {
        for (const auto& loading : loadingViews_) {
            count += loading->superview() != nullptr ? 1 : 0;
        }
    }
    return count;
}

void Shake::later(double seconds, std::function<void()> step) {
    // Each step's timer is kept for cancelPending; fired timers are pruned on each call, so the
    // list holds only the ones still due.
    pending_.push_back(
        scheduleTimer(seconds, false, [step = std::move(step)](platform::Timer&) { step(); }));
    std::erase_if(pending_, [](const auto& timer) { return !timer->isValid(); });
}

void Shake::cancelPending() {
    // Invalidating stops timers not yet fired; fired ones are unaffected.
    for (const auto& timer : pending_) {
        timer->invalidate();
    }
    pending_.clear();
}

// Shows the member large and pops its icon in.
void Shake::tapView() {
    detailView_->setHidden(false);
    popIn(*detailIcon_);
}

void Shake::onTapRing() {
    hideResults();
    // With no drawn member, the tap only hides the results.
    if (shakeUser_) {
        UsersManager::share().ring(this, shakeUser_->uid);
    }
}

// Passing sends nothing; the results are only hidden.
void Shake::notFeelingSend() {
    hideResults();
}
