/*
 * Builds the hold-to-talk panel in code and keeps a simple recording clock. registerNib makes the
 * nib "ZDRecordView" produce this panel at screen width, and recordView loads it. The owner wires
 * the record button through addTarget, brackets a recording with beginAudioRecord and
 * stopAudioRecord, and feeds microphone levels to setVoiceImage. Each timer tick updates the
 * label, and recordAudio is called once per recording when the limit is reached.
 */
#include "ViewControllers/Messages/ZDRecordView.h"

#include <array>

#include "Platform/Screens/Screen.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Font.h"

using namespace platform;

namespace {

constexpr const char* kNibName = "ZDRecordView";

QString restText() {
    return QStringLiteral("按住说话");
}

}  // namespace

void ZDRecordView::registerNib() {
    StoryboardRegistry::shared().registerViewNib(QString::fromLatin1(kNibName), [] {
        return View::make<ZDRecordView>(Screen::size().width());
    });
}

std::shared_ptr<ZDRecordView> ZDRecordView::recordView() {
    return StoryboardRegistry::shared()
        .loadViewNibAs<ZDRecordView>(QString::fromLatin1(kNibName))
        .value;
}

ZDRecordView::ZDRecordView(double width) : View(QRectF(0, 0, width, kHeight)) {
    build();
}

ZDRecordView::~ZDRecordView() {
    // The timer holds the panel only weakly, and invalidating it here stops it from firing after
    // the panel is gone.
    if (timer_) {
        timer_->invalidate();
    }
}

// What the nib holds: the label on top, the round button in the middle and
// the level picture at its right.
void ZDRecordView::build() {
    const double w = bounds().width();
    setBackgroundColor(QColor(230, 231, 234));
    labelText_ = View::make<Label>(QRectF(0, 18, w, 20));
    labelText_->setTextAlignment(TextAlignment::Center);
    labelText_->setFont(Font::systemFont(15));
    labelText_->setTextColor(Qt::black);
    labelText_->setText(restText());
    addSubview(labelText_);

    recordBtnUnlock_ = View::make<Button>(QRectF(w / 2 - 50, 58, 100, 100));
    recordBtnUnlock_->setImage(Image::named(QStringLiteral("chat_record_btn")));
    Accessibility::setIdentifier(*recordBtnUnlock_, QStringLiteral("recordButton"));
    addSubview(recordBtnUnlock_);

    imgPlayAnmations_ = View::make<ImageView>(QRectF(w / 2 + 62, 68, 45, 60));
    imgPlayAnmations_->setContentMode(ContentMode::ScaleAspectFit);
    imgPlayAnmations_->setHidden(true);
    addSubview(imgPlayAnmations_);
}

void ZDRecordView::addTarget(std::function<void()> action, int type, int state) {
    // Only type 1 is recognized; state indexes kEvents in the same order as ButtonEvent.
    if (type != 1) {
        return;
    }
    static constexpr std::array<ControlEvents, 3> kEvents{
        ControlEventTouchDown, ControlEventTouchUpInside, ControlEventTouchUpOutside};
    if (state < 0 || state >= static_cast<int>(kEvents.size())) {
        return;
    }
    recordBtnUnlock_->addTarget(kEvents[static_cast<size_t>(state)],
                                [action = std::move(action)](Control&) { action(); });
}

void ZDRecordView::beginAudioRecord() {
    // A second begin replaces the running timer instead of adding one; the count itself is reset
    // only by stopAudioRecord.
    if (timer_) {
        timer_->invalidate();
    }
    limitReported_ = false;
    // The timer captures the panel weakly, so it never keeps the panel alive; once the panel is
    // gone, the next tick invalidates the timer.
    std::weak_ptr<View> weak = weak_from_this();
    timer_ = Timer::scheduled(kTick, true, [weak](Timer& timer) {
        if (auto self = std::static_pointer_cast<ZDRecordView>(weak.lock())) {
            self->tick();
        } else {
            timer.invalidate();
        }
    });
}

void ZDRecordView::tick() {
    recordTime_ += kTick;
    // After 125 ticks recordTime_ is 1.25, s is 1 and the label shows "00:01"; at s = 59 it shows
    // "00:59".
    const int s = static_cast<int>(recordTime_);
    if (s < kLimitSeconds) {
        labelText_->setText(QStringLiteral("%1:%2")
                                .arg(s / 60, 2, 10, QLatin1Char('0'))
                                .arg(s % 60, 2, 10, QLatin1Char('0')));
        return;
    }
    // From 60 seconds on the label stays at its last text, and limitReported_ lets only the first
    // such tick call recordAudio.
    if (!limitReported_) {
        limitReported_ = true;
        if (recordAudio) {
            recordAudio(kLimitReport, s);
        }
    }
}

void ZDRecordView::stopAudioRecord() {
    // The clock, the limit flag, the label and the level picture all return to rest, so the next
    // begin starts at 0.
    recordTime_ = 0;
    limitReported_ = false;
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    labelText_->setText(restText());
    imgPlayAnmations_->setImage(Image());
    imgPlayAnmations_->setHidden(true);
}

QString ZDRecordView::voiceImageName(double level) {
    // Upper bounds of images 001 … 012; above the last one: 013.
    static constexpr std::array<double, 12> kBounds{0,    0.05, 0.15, 0.25, 0.35, 0.45,
                                                    0.55, 0.65, 0.75, 0.8,  0.85, 0.9};
    // Levels above 0.9 keep index 12 and get image 013; a level of 0.3 stops at 0.35 (index 4) and
    // gives "VoiceSearchFeedback005", and 0 or any negative level gives 001.
    int index = static_cast<int>(kBounds.size());
    for (size_t i = 0; i < kBounds.size(); ++i) {
        if (level <= kBounds[i]) {
            index = static_cast<int>(i);
            break;
        }
    }
    // The index + 1 is padded to three digits.
    return QStringLiteral("VoiceSearchFeedback%1").arg(index + 1, 3, 10, QLatin1Char('0'));
}

void ZDRecordView::setVoiceImage(double level) {
    imgPlayAnmations_->setHidden(false);
    imgPlayAnmations_->setImage(Image::named(voiceImageName(level)));
}

void ZDRecordView::setTextColor(const QColor& color) {
    labelText_->setTextColor(color);
}
