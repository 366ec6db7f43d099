/*
 * Runs the voice-greeting screen: it builds its own title bar and two panels of the same frame,
 * recording and playback, and changeRecordStatus shows one of them. Holding the record button
 * starts the engine and a 100-tick-per-second clock. Lifting the finger, or reaching the 60-second
 * limit (whose conversion is kept until the lift), stops the recording. A recording of at least
 * three clock seconds is uploaded through greeting_ and offered for playback. From the user centre
 * each appearance loads the current greeting and fetches its file into filePath2_. Playback counts
 * voiceTime_ down with a one-second timer while a tenth-second timer shows random level pictures.
 */
#include "ViewControllers/Messages/RecordVoiceViewController.h"

#include <QFile>
#include <QRandomGenerator>

#include <utility>

#include "App/AppManager.h"
#include "App/FrameNotices.h"
#include "Core/Log.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Screens/TabBarController.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Session/MediaCache.h"
#include "Session/UsersManager.h"
#include "Session/ZDChatManagerMedia.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIColorPalette.h"
#include "Util/DateClock.h"

using platform::Button;
using platform::ImageView;
using platform::Label;
using platform::View;

namespace {

// The record clock ticks every 1/100 s, so ticks_ / 100 is whole seconds. At 60 seconds (6000
// ticks) the clock stops the recording.
constexpr int kTicksPerSecond = 100;
constexpr int kLimitSeconds = 60;

// Whole seconds of the wall clock. fingerLifted compares two of these readings, so a press and a
// lift in the same second count as 0.
qint64 wallSeconds() {
    return DateClock::now().toSecsSinceEpoch();
}

// Shared look of the bar's text buttons: a white 15-point title and an accessibility identifier.
std::shared_ptr<Button> textButton(const QRectF& frame, const QString& title, const char* name) {
    auto button = View::make<Button>(frame);
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->titleLabel()->setFont(platform::Font::systemFont(15));
    platform::Accessibility::setIdentifier(*button, QLatin1String(name));
    return button;
}

// The level pictures are white: they show on a dark rounded square.
void levelBackdrop(ImageView& view) {
    view.setBackgroundColor(QColor(0, 0, 0, 140));
    view.setCornerRadius(12);
    view.setClipsToBounds(true);
}

}  // namespace

RecordVoiceViewController::RecordVoiceViewController() {
    setHidesBottomBarWhenPushed(true);
}

// The same factory is registered for lookup by nib and by class under one name.
void RecordVoiceViewController::registerScreen() {
    auto& registry = platform::StoryboardRegistry::shared();
    const auto make = [] { return std::make_shared<RecordVoiceViewController>(); };
    registry.registerScreenNib(QLatin1String(kName), make);
    registry.registerScreenClass(QLatin1String(kName), make);
}

QString RecordVoiceViewController::levelImageName(double level) {
    static constexpr double kUpper[] = {0.05, 0.15, 0.25, 0.35, 0.45, 0.55,
                                        0.65, 0.75, 0.8,  0.85, 0.9};
    // Levels above the last bound (0.9) keep 13.
    int image = 13;
    if (level <= 0) {
        image = 1;
    } else {
        // Picks the first bound the level does not exceed. For example, 0.1 passes 0.05 and stops
        // at 0.15 (i = 1), giving image 3, "VoiceSearchFeedback003". Level 0 or below gives image
        // 1.
        for (int i = 0; i < int(std::size(kUpper)); ++i) {
            if (level <= kUpper[i]) {
                image = i + 2;
                break;
            }
        }
    }
    return QStringLiteral("VoiceSearchFeedback%1").arg(image, 3, 10, QLatin1Char('0'));
}

ZDChatManagerMedia& RecordVoiceViewController::media() {
    // An engine set with setMedia wins; otherwise the app's shared engine is used.
    return media_ ? *media_ : ZDChatManagerMedia::sharedInstance();
}

// --- Views ----------------------------------------------------------------------

void RecordVoiceViewController::loadView() {
    auto root = View::make(screenBounds());
    root->setBackgroundColor(QColor(0xF4, 0xF4, 0xF4));
    buildTitleBar(*root);
    buildRecordPanel(*root);
    buildPlaybackPanel(*root);
    setView(root);
}

void RecordVoiceViewController::buildTitleBar(View& root) {
    const double width = root.bounds().width();
    // A 64-point bar; both panels start at y = 64 below it.
    auto bar = View::make(QRectF(0, 0, width, 64));
    bar->setBackgroundColor(UIColor::yf_mainColor());
    root.addSubview(bar);
    navTitleLabel_ = View::make<Label>(QRectF(60, 20, width - 120, 44));
    navTitleLabel_->setTextColor(Qt::white);
    navTitleLabel_->setFont(platform::Font::boldSystemFont(17));
    navTitleLabel_->setTextAlignment(platform::TextAlignment::Center);
    bar->addSubview(navTitleLabel_);
    backBtn_ = View::make<Button>(QRectF(4, 27, 30, 30));
    backBtn_->setImage(platform::Image::named(QStringLiteral("_backBtn")));
    platform::Accessibility::setIdentifier(*backBtn_, QStringLiteral("voice.back"));
    backBtn2_ = textButton(QRectF(30, 27, 44, 30), QStringLiteral("返回"), "voice.back2");
    // Skip and Save share one frame. viewDidLoad and changeRecordStatus show at most one of them,
    // by pushType_.
    skipBtn_ = textButton(QRectF(width - 64, 27, 56, 30), QStringLiteral("跳过"), "voice.skip");
    saveBtn_ = textButton(QRectF(width - 64, 27, 56, 30), QStringLiteral("保存"), "voice.save");
    for (const auto& button : {backBtn_, backBtn2_, skipBtn_, saveBtn_}) {
        bar->addSubview(button);
    }
}

void RecordVoiceViewController::buildRecordPanel(View& root) {
    const QRectF bounds = root.bounds();
    // The recording panel; the playback panel gets the same frame, and changeRecordStatus keeps
    // exactly one of them visible.
    recordVoiceView_ = View::make(QRectF(0, 64, bounds.width(), bounds.height() - 64));
    const double middle = bounds.width() / 2;
    const double panelHeight = recordVoiceView_->bounds().height();
    audioVoiceImageView_ = View::make<ImageView>(QRectF(middle - 60, panelHeight * 0.18, 120, 120));
    audioVoiceImageView_->setContentMode(platform::ContentMode::ScaleAspectFit);
    levelBackdrop(*audioVoiceImageView_);
    audioVoiceImageView_->setHidden(true);  // until the first level
    recordTipLabel_ =
        View::make<Label>(QRectF(10, panelHeight * 0.18 + 140, bounds.width() - 20, 24));
    recordTipLabel_->setText(QString::fromUtf8(kRecordTip));
    recordTipLabel_->setTextAlignment(platform::TextAlignment::Center);
    recordTipLabel_->setFont(platform::Font::systemFont(15));
    recordTipLabel_->setTextColor(QColor(0x66, 0x66, 0x66));
    recordVoiceBtn_ = View::make<Button>(QRectF(middle - 45, panelHeight - 150, 90, 90));
    recordVoiceBtn_->setTitle(QStringLiteral("按住录音"));
    recordVoiceBtn_->setTitleColor(Qt::white);
    recordVoiceBtn_->titleLabel()->setFont(platform::Font::systemFont(15));
    recordVoiceBtn_->setBackgroundColor(UIColor::yf_mainColor());
    recordVoiceBtn_->setCornerRadius(45);
    platform::Accessibility::setIdentifier(*recordVoiceBtn_, QStringLiteral("voice.record"));
    for (const View::Ptr& view : {View::Ptr(audioVoiceImageView_), View::Ptr(recordTipLabel_),
                                  View::Ptr(recordVoiceBtn_)}) {
        recordVoiceView_->addSubview(view);
    }
    root.addSubview(recordVoiceView_);
}

void RecordVoiceViewController::buildPlaybackPanel(View& root) {
    const QRectF bounds = root.bounds();
    recordVoiceFinishView_ = View::make(QRectF(0, 64, bounds.width(), bounds.height() - 64));
    const double middle = bounds.width() / 2;
    const double panelHeight = recordVoiceFinishView_->bounds().height();
    playVoiceImageView_ = View::make<ImageView>(QRectF(middle - 60, panelHeight * 0.18, 120, 120));
    playVoiceImageView_->setContentMode(platform::ContentMode::ScaleAspectFit);
    levelBackdrop(*playVoiceImageView_);
    // Starts on the lowest level picture (level 0, "…001") until playback animates it.
    playVoiceImageView_->setImage(platform::Image::named(levelImageName(0)));
    playVoiceLabel_ =
        View::make<Label>(QRectF(10, panelHeight * 0.18 + 140, bounds.width() - 20, 24));
    playVoiceLabel_->setText(QStringLiteral("点击播放"));
    playVoiceLabel_->setTextAlignment(platform::TextAlignment::Center);
    playVoiceLabel_->setFont(platform::Font::systemFont(15));
    playVoiceLabel_->setTextColor(QColor(0x66, 0x66, 0x66));
    playButton_ = View::make<Button>(QRectF(middle - 100, panelHeight - 130, 90, 40));
    reRecordButton_ = View::make<Button>(QRectF(middle + 10, panelHeight - 130, 90, 40));
    for (const auto& [button, title, name] :
         {std::tuple{playButton_, QStringLiteral("播放"), "voice.play"},
          std::tuple{reRecordButton_, QStringLiteral("重新录制"), "voice.reRecord"}}) {
        button->setTitle(title);
        button->setTitleColor(Qt::white);
        button->setBackgroundColor(UIColor::yf_mainColor());
        button->setCornerRadius(5);
        button->titleLabel()->setFont(platform::Font::systemFont(15));
        platform::Accessibility::setIdentifier(*button, QLatin1String(name));
    }
    for (const View::Ptr& view : {View::Ptr(playVoiceImageView_), View::Ptr(playVoiceLabel_),
                                  View::Ptr(playButton_), View::Ptr(reRecordButton_)}) {
        recordVoiceFinishView_->addSubview(view);
    }
    // Hidden at first, so the screen opens on the recording panel.
    recordVoiceFinishView_->setHidden(true);
    root.addSubview(recordVoiceFinishView_);
}

void RecordVoiceViewController::viewDidLoad() {
    // Any non-zero pushType_ is treated as the user-centre screen with back and Save. Only 0 gives
    // the sign-up step, with Skip and no way back.
    if (pushType_ != 0) {
        skipBtn_->setHidden(true);
        navTitleLabel_->setText(QStringLiteral("录制语音招呼"));
        saveBtn_->setHidden(false);
    } else {
        backBtn_->setHidden(true);
        backBtn2_->setHidden(true);
        navTitleLabel_->setText(QStringLiteral("注册"));
        skipBtn_->setHidden(false);
        saveBtn_->setHidden(true);
    }
    // Finger down starts recording. Lifts inside and outside both end up in recordAudio(2), the
    // same stop path.
    recordVoiceBtn_->addTarget(platform::ControlEventTouchDown,
                               [this](platform::Control&) { recordViewUnLockRecord(); });
    recordVoiceBtn_->addTarget(platform::ControlEventTouchUpInside,
                               [this](platform::Control&) { recordViewUnLockPlayRecord(); });
    recordVoiceBtn_->addTarget(platform::ControlEventTouchUpOutside,
                               [this](platform::Control&) { recordViewStopRecord(); });
    playButton_->addTarget(platform::ControlEventTouchUpInside,
                           [this](platform::Control&) { playRecordVoiceAction(); });
    reRecordButton_->addTarget(platform::ControlEventTouchUpInside,
                               [this](platform::Control&) { reRecordVoiceBtnAction(); });
    backBtn_->addTarget(platform::ControlEventTouchUpInside,
                        [this](platform::Control&) { backBtnAction(); });
    backBtn2_->addTarget(platform::ControlEventTouchUpInside,
                         [this](platform::Control&) { backBtnAction(); });
    saveBtn_->addTarget(platform::ControlEventTouchUpInside,
                        [this](platform::Control&) { saveBtnAction(); });
    skipBtn_->addTarget(platform::ControlEventTouchUpInside,
                        [this](platform::Control&) { skipBtnAction(); });
}

void RecordVoiceViewController::viewWillAppear(bool /*animated*/) {
    FrameNotices::keepAway();
    if (platform::NavigationController* nav = navigationController()) {
        // Remembers whether each bar was visible before hiding it, so viewWillDisappear restores
        // it rather than always showing it.
        hadNavigationBar_ = !nav->isNavigationBarHidden();
        nav->setNavigationBarHidden(true, false);
    }
    if (platform::TabBarController* tabs = tabBarController()) {
        hadTabBar_ = !tabs->isTabBarHidden();
        tabs->setTabBarHidden(true);
    }
    // Only pushType 1 loads the saved greeting; every other value opens on the recording panel.
    if (pushType_ == 1) {
        getVoiceRingMsg();
    } else {
        changeRecordStatus(true);
    }
}

void RecordVoiceViewController::viewWillDisappear(bool /*animated*/) {
    if (platform::NavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(!hadNavigationBar_, false);
    }
    if (platform::TabBarController* tabs = tabBarController()) {
        tabs->setTabBarHidden(!hadTabBar_);
    }
}

void RecordVoiceViewController::changeRecordStatus(bool recording) {
    recordVoiceView_->setHidden(!recording);
    recordVoiceFinishView_->setHidden(recording);
    // Save is never shown in sign-up (pushType 0), whichever panel shows.
    saveBtn_->setHidden(pushType_ == 0);
}

void RecordVoiceViewController::setVoiceImage(ImageView& imageView, double level) {
    imageView.setImage(platform::Image::named(levelImageName(level)));
    imageView.setHidden(false);
}

// --- Recording ------------------------------------------------------------------

void RecordVoiceViewController::recordViewUnLockRecord() {
    recordAudio(1);
}

void RecordVoiceViewController::recordViewUnLockPlayRecord() {
    recordAudio(2);
}

void RecordVoiceViewController::recordViewStopRecord() {
    recordAudio(2);
}

void RecordVoiceViewController::recordAudio(int step) {
    switch (step) {
        case 1: {
            ZDChatManagerMedia& engine = media();
            // While recording, each power value the engine reports redraws the level picture.
            engine.audioPowerBlock = platform::boundTo(
                this, [this](double value) { setVoiceImage(*audioVoiceImageView_, value); });
            // The clock, and with it holding_, starts only once the microphone is granted. A lift
            // before that finds holding_ false and does nothing.
            engine.recordAudio(platform::boundTo(this, [this](bool granted) {
                if (!granted) {
                    ZDChatManagerMedia::showMicrophoneRefusedAlert();
                    return;
                }
                startClock();
            }));
            break;
        }
        case 2:
            fingerLifted();
            break;
        case 3:
            resetClock();
            // Stops and converts at the limit but keeps the result; the finger is still down, and
            // fingerLifted uses this conversion instead of stopping the engine again.
            limitConversion_ = media().stopRecordAudio();
            break;
        case 4:
            Show::showSuccessNotificationCenter(this, QStringLiteral("录音时间过短"));
            break;
        default:
            break;
    }
}

void RecordVoiceViewController::startClock() {
    lastTime_ = wallSeconds();
    limitConversion_.reset();
    holding_ = true;
    ticks_ = 0;
    second_ = 0;
    // Repeats every 1/100 s until resetClock invalidates it.
    timer_ = scheduleTimer(1.0 / kTicksPerSecond, true, [this](platform::Timer&) { clockTick(); });
}

void RecordVoiceViewController::clockTick() {
    ++ticks_;
    // For example, ticks_ 1250 gives seconds 12 and the label "00:12". The minutes field is always
    // 00 because the limit is 60 seconds.
    const int seconds = ticks_ / kTicksPerSecond;
    if (seconds >= kLimitSeconds) {
        // resetClock inside stops the timer, so this branch runs once. second_ keeps its last
        // value, 59.
        recordAudio(3);  // the finger is still down; its lift accepts it
        return;
    }
    second_ = seconds;
    recordTipLabel_->setText(QStringLiteral("%1:%2")
                                 .arg(0, 2, 10, QLatin1Char('0'))
                                 .arg(seconds, 2, 10, QLatin1Char('0')));
}

void RecordVoiceViewController::resetClock() {
    ticks_ = 0;
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    recordTipLabel_->setText(QString::fromUtf8(kRecordTip));
    audioVoiceImageView_->setImage(platform::Image());
    audioVoiceImageView_->setHidden(true);
}

void RecordVoiceViewController::fingerLifted() {
    if (!holding_) {
        // Also guards against a second lift after the recording was already handled.
        return;  // no recording started (refused, or still asking)
    }
    holding_ = false;
    const qint64 elapsed = wallSeconds() - lastTime_;
    // The too-short test uses the wall clock: lifting within the same wall second stops the engine
    // and deletes the converted file without uploading.
    if (elapsed < 1) {
        recordAudio(4);
        resetClock();
        const ZDChatManagerMedia::Conversion conversion = media().stopRecordAudio();
        QFile::remove(conversion.path);
        return;
    }
    resetClock();
    // Takes the conversion kept at the 60-second limit and clears it, or stops the engine now.
    // Each recording is converted once.
    const ZDChatManagerMedia::Conversion conversion =
        limitConversion_ ? *std::exchange(limitConversion_, std::nullopt)
                         : media().stopRecordAudio();
    if (conversion.error || conversion.path.isEmpty()) {
        return;
    }
    // second_ counts clock seconds, so only recordings of at least 3 clock seconds (300 ticks) are
    // uploaded. Shorter ones only get a toast.
    if (second_ > 2) {
        filePath2_ = conversion.path;
        playsGreeting_ = false;
        changeRecordStatus(false);
        saveAudioVoice(second_);
    } else {
        Show::showSuccessNotificationCenter(this, QStringLiteral("录音时间小于三秒"));
    }
}

// --- The server ---------------------------------------------------------------

void RecordVoiceViewController::getVoiceRingMsg() {
    Parameters parameters;
    // Each load takes a token from greeting_. Whether its answer is shown is decided by the order
    // of loads and uploads, not by arrival.
    const auto load = greeting_.read();
    HttpClientUtil::getVoiceRingMessages(
        load, parameters,
        platform::boundTo(
            this, [this, load](std::optional<ModeRingMsg> answer, std::optional<ApiError> error) {
                if (error || !answer || answer->error != 0) {
                    // A failed or refused load leaves both panels as they were.
                    greeting_.readFailed(load, {});  // the panels stay as they are
                    return;
                }
                greeting_.readAccepted(
                    load, *answer, [this](const ModeRingMsg& greeting) { showGreeting(greeting); });
            }));
}

void RecordVoiceViewController::showGreeting(const ModeRingMsg& greeting) {
    if (greeting.content.isEmpty()) {
        changeRecordStatus(true);  // no greeting yet
        return;
    }
    recordVoiceView_->setHidden(true);
    recordVoiceFinishView_->setHidden(false);
    model_ = greeting;
    // The countdown for the cached greeting runs two seconds past its stated duration, e.g.
    // duration 5 gives voiceTime_ 7.
    voiceTime_ = greeting.duration + 2;
    fetchGreetingFile(greeting.content, UsersManager::share().getUid());
    saveBtn_->setHidden(true);
}

void RecordVoiceViewController::fetchGreetingFile(const QString& address, const QString& uid) {
    // The file belongs to the greeting shown now: a recording made before it
    // comes keeps its place.
    MediaCache::shared().fill(
        MediaCache::greetingEntry(uid, address),
        platform::boundTo(this, [this, shown = ++greetingsShown_](std::optional<QString> path) {
            if (path && shown == greetingsShown_) {
                filePath2_ = *path;
                playsGreeting_ = true;
            }
        }));
}

void RecordVoiceViewController::saveAudioVoice(int duration) {
    QFile file(filePath2_);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // An unreadable or empty file sends nothing and leaves greeting_ untouched.
    if (bytes.isEmpty()) {
        return;
    }
    ++greetingsShown_;
    Parameters parameters{{QStringLiteral("content_type"), QStringLiteral("sound")},
                          {QStringLiteral("duration"), QString::number(duration)}};
    // The recording replaces the whole greeting: a load asked before it is
    // dropped once the server took it.
    const auto write = greeting_.write();
    HttpClientUtil::setVoiceRingMessage(
        write, parameters, bytes,
        platform::boundTo(
            this, [this, write](std::optional<ModeRingMsg> answer, std::optional<ApiError> error) {
                if (!error && answer && answer->error == 0) {
                    // An accepted upload is recorded in greeting_, which then drops any load asked
                    // before it.
                    greeting_.writeAccepted(write, {});
                } else {
                    greeting_.writeFailed(write);
                }
                // Error -1, a transport error or no answer shows the failure toast; code 0 shows
                // success. Any other server code is reported to greeting_ as failed but shows no
                // toast.
                if (error || !answer || answer->error == -1) {
                    Show::showSuccessNotificationCenter(this, QStringLiteral("设置语音招呼失败"));
                } else if (answer->error == 0) {
                    Show::showSuccessNotificationCenter(this, QStringLiteral("设置语音招呼成功"));
                }
            }));
}

// --- Playback -----------------------------------------------------------------

void RecordVoiceViewController::playRecordVoiceAction() {
    if (filePath2_.isEmpty()) {
        return;
    }
    // The cached greeting counts its own length; a new recording its own.
    if (playsGreeting_ && model_ && model_->duration > 2) {
        voiceTime_ = model_->duration + 2;
    } else {
        voiceTime_ = second_ + 1;
    }
    // Timers are made only when absent, so repeated taps restart the count without stacking
    // timers.
    if (!playTimer_) {
        playTimer_ = scheduleTimer(1.0, true, [this](platform::Timer&) { countdownTick(); });
    }
    if (!playTimer2_) {
        playTimer2_ = scheduleTimer(0.1, true, [this](platform::Timer&) { levelTick(); });
    }
    // Called once at once, so the label and the level picture change on the tap rather than a tick
    // later.
    countdownTick();
    levelTick();
    ZDChatManagerMedia& engine = media();
    engine.playAudio(filePath2_);
    engine.audioOverBlock = [](bool) {};
}

void RecordVoiceViewController::countdownTick() {
    // Post-decrement: the check uses the value before this tick. From voiceTime_ 5 the label reads
    // 4, 3, 2 and 1 seconds left; the tick that finds 1 stops the timer and restores "点击播放".
    const int taken = voiceTime_--;
    if (taken < 2) {
        if (playTimer_) {
            playTimer_->invalidate();
            playTimer_.reset();
        }
        playVoiceLabel_->setText(QStringLiteral("点击播放"));
        return;
    }
    playVoiceLabel_->setText(QStringLiteral("剩余%1秒").arg(voiceTime_));
}

void RecordVoiceViewController::levelTick() {
    // Shows a random level from 0.01 to 0.99 each tenth of a second while voiceTime_ is above
    // playVoiceTime_. After that it hides the picture and stops its own timer.
    if (playVoiceTime_ < voiceTime_) {
        setVoiceImage(*playVoiceImageView_,
                      double(QRandomGenerator::global()->bounded(1, 100)) / 100.0);
        return;
    }
    playVoiceImageView_->setHidden(true);
    if (playTimer2_) {
        playTimer2_->invalidate();
        playTimer2_.reset();
    }
}

void RecordVoiceViewController::reRecordVoiceBtnAction() {
    if (!filePath2_.isEmpty()) {
        // Removes whatever file filePath2_ names, which can be the cached greeting file as well as
        // a new recording.
        if (QFile::remove(filePath2_)) {
            qCInfo(lcApp) << "voice greeting: recording deleted";
        }
        filePath2_.clear();
        playsGreeting_ = false;
    }
    changeRecordStatus(true);
}

void RecordVoiceViewController::leave() {
    // Playback is stopped before leaving so audio does not go on after the screen.
    media().stopPlayingAudio();
    if (platform::NavigationController* nav = navigationController()) {
        nav->popViewController(true);
    }
}

void RecordVoiceViewController::saveBtnAction() {
    leave();
}

void RecordVoiceViewController::backBtnAction() {
    leave();
}

void RecordVoiceViewController::skipBtnAction() {
    media().stopPlayingAudio();
    // Sign-up's Skip stops playback and hands the navigation controller to AppManager::transferPK
    // instead of popping.
    AppManager::share().transferPK(navigationController());
}
