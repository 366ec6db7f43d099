/*
 * Builds the chat input bar and moves it to match the keyboard and the panel shown under it.
 * configure runs at construction: it lays down the backgrounds, creates the bar, and starts
 * watching the keyboard. The bar's controls and the record, emoji and more panels are built when
 * the toolbar is first added to a superview. willShowBottomView swaps the single view shown below
 * the bar. willShowBottomHeight and willShowInputTextViewToHeight resize the toolbar by moving its
 * top edge and then report the new height to the delegate. previousTextViewContentHeight_ and
 * activityButtomView_ carry the layout state between these steps.
 */
#include "ViewControllers/Messages/ChatInputToolbar.h"

#include <algorithm>
#include <cmath>

#include "Platform/Input/Keyboard.h"
#include "Platform/Input/KeyboardManager.h"
#include "Platform/Screens/Screen.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Font.h"

using namespace platform;

namespace {

// Keeps the frame at least one bar high, so the bar always fits; for example, a height of 30
// becomes 46.
QRectF atLeastBarHigh(QRectF frame) {
    if (frame.height() < ChatInputToolbar::kDefaultHeight) {
        frame.setHeight(ChatInputToolbar::kDefaultHeight);
    }
    return frame;
}

const QColor kPanelBackground(230, 231, 234);

}  // namespace

// The frame is fixed before the base View sees it, so bounds() in configure already has the
// adjusted height.
ChatInputToolbar::ChatInputToolbar(const QRectF& frame) : View(atLeastBarHigh(frame)) {
    configure();
}

// A pending question-invite task is cancelled here. The text view and emoji panel hold this
// toolbar as a raw delegate pointer, so that link is cleared before the toolbar goes away.
ChatInputToolbar::~ChatInputToolbar() {
    MainQueue::instance().cancel(pendingQuestionInvite_);
    if (inputTextView_) {
        inputTextView_->setDelegate(nullptr);
    }
    if (faceView_) {
        faceView_->setDelegate(nullptr);
    }
}

void ChatInputToolbar::registerNibs() {
    ZDRecordView::registerNib();
    ZDMoreView::registerNib();
}

// Step one, at creation: the backgrounds, the bar, and the keyboard watch.
void ChatInputToolbar::configure() {
    // Both the background and the bar are sized from the adjusted bounds. The bar sits at y 0 with
    // the default height, and later growth only changes its height.
    const QRectF b = bounds();
    backgroundImageView_ = View::make<ImageView>(b);
    backgroundImageView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    backgroundImageView_->setImage(
        Image::named(QStringLiteral("messageToolbarBg")).stretchable(0, 10));
    addSubview(backgroundImageView_);

    toolbarView_ = View::make<View>(QRectF(0, 0, b.width(), kDefaultHeight));
    toolbarView_->setBackgroundColor(Qt::transparent);
    toolbarBackgroundImageView_ = View::make<ImageView>(toolbarView_->bounds());
    toolbarBackgroundImageView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    toolbarView_->addSubview(toolbarBackgroundImageView_);
    addSubview(toolbarView_);

    // Keyboard movements are observed for as long as lifetime_ lasts. Each movement becomes an
    // animated relayout in keyboardWillMove.
    Keyboard::observe(lifetime_, [this](const KeyboardTransition& move) {
        keyboardWillMove(move.beginFrame, move.endFrame, move.duration, move.curve);
    });
}

// Runs on every move, including removal. A removal (null superview) does nothing. Each addition
// rebuilds only what is missing and resets the stored text height.
void ChatInputToolbar::didMoveToSuperview() {
    if (superview() == nullptr) {
        return;
    }
    // The toolbar moves itself above the keyboard.
    KeyboardManager::instance().disableWithin(*this);
    buildControls();
}

void ChatInputToolbar::setMaxTextInputViewHeight(double height) {
    // Capped at kMaxTextHeight; for example, 300 becomes 200. Smaller values are kept, and
    // willShowInputTextViewToHeight uses this value as its upper clamp.
    maxTextInputViewHeight_ = std::min(height, kMaxTextHeight);
}

void ChatInputToolbar::setToolbarBackgroundImage(const Image& image) {
    toolbarBackgroundImageView_->setImage(image);
}

void ChatInputToolbar::setBackgroundImage(const Image& image) {
    backgroundImageView_->setImage(image);
}

// The tap target holds only a weak reference, so a button never keeps the toolbar alive. The tag
// later selects the handler in buttonTapped. The accessibility identifier is the image name plus
// "Button", as in "voiceButton".
std::shared_ptr<Button> ChatInputToolbar::makeBarButton(const QRectF& frame, int tag,
                                                        const QString& image,
                                                        const QString& selectedImage,
                                                        unsigned autoresizing) {
    auto button = View::make<Button>(frame);
    button->setTag(tag);
    button->setImage(Image::named(image));
    button->setImage(Image::named(selectedImage), ControlStateSelected);
    button->setAutoresizingMask(autoresizing);
    Accessibility::setIdentifier(*button, image + QStringLiteral("Button"));
    std::weak_ptr<View> weak = weak_from_this();
    button->addTarget(ControlEventTouchUpInside, [weak](Control& tapped) {
        // weak_from_this yields a View pointer, so it is cast back to the toolbar type that
        // created it.
        if (auto self = std::static_pointer_cast<ChatInputToolbar>(weak.lock())) {
            self->buttonTapped(static_cast<Button&>(tapped));
        }
    });
    return button;
}

// Step two: the controls of the bar, then the panels, each only once.
void ChatInputToolbar::buildControls() {
    // inputTextView_ marks the bar as built, so a second addition to a superview does not
    // duplicate the controls.
    if (!inputTextView_) {
        buildBar();
    }
    buildPanels();
    // The current content height becomes the starting point for the first height comparison in
    // willShowInputTextViewToHeight.
    previousTextViewContentHeight_ = getTextViewContentH(*inputTextView_);
}

void ChatInputToolbar::buildBar() {
    // All x positions come from the screen width. On a 375-point screen, more sits at 337, burn at
    // 299 and face at 259. The framed placeholder runs from 47 to 293, and the text view is 216
    // wide.
    const double w = Screen::size().width();
    styleChangeButton_ = makeBarButton(QRectF(10, 9, 28, 28), VoiceTag, QStringLiteral("voice"),
                                       QStringLiteral("keyboard"), FlexibleTopMargin);
    moreButton_ = makeBarButton(QRectF(w - 38, 9, 28, 28), MoreTag, QStringLiteral("add"),
                                QStringLiteral("keyboard"), FlexibleLeftMargin | FlexibleTopMargin);
    burnButton_ =
        makeBarButton(QRectF(w - 76, 9, 28, 28), BurnTag, QStringLiteral("burn"),
                      QStringLiteral("burn_selected"), FlexibleLeftMargin | FlexibleTopMargin);
    faceButton_ = makeBarButton(QRectF(w - 116, 12, 22, 22), FaceTag, QStringLiteral("face"),
                                QStringLiteral("keyboard"), FlexibleLeftMargin | FlexibleTopMargin);

    // A bordered rounded frame drawn behind the text view. Its height follows the text in
    // willShowInputTextViewToHeight.
    placeholderView_ = View::make<View>(QRectF(47, 4, w - 129, 38));
    placeholderView_->setBorderColor(QColor::fromRgbF(0.8f, 0.8f, 0.8f));
    placeholderView_->setBorderWidth(0.65);
    placeholderView_->setCornerRadius(6);

    inputTextView_ = View::make<TextView>(QRectF(47, 6, w - 159, 38));
    inputTextView_->setAutoresizingMask(FlexibleHeight);
    inputTextView_->setBackgroundColor(Qt::transparent);
    inputTextView_->setFont(Font::systemFont(16));
    // Return is labelled Send, and shouldChangeText turns it into sending instead of a newline.
    inputTextView_->setReturnKeyType(ReturnKeyType::Send);
    inputTextView_->setEnablesReturnKeyAutomatically(true);
    inputTextView_->setPlaceholder(QStringLiteral("输入新消息"));
    inputTextView_->setDelegate(this);
    Accessibility::setIdentifier(*inputTextView_, QStringLiteral("chatInput"));

    // Covers the same frame as the text field and starts hidden. showTextField shows it in voice
    // mode instead of the field.
    arrowButton_ = View::make<Button>(QRectF(47, 6, w - 159, 38));
    arrowButton_->setImage(Image::named(QStringLiteral("arrow")));
    arrowButton_->setImageEdgeInsets(EdgeInsets{0, 60, 0, 0});
    arrowButton_->setHidden(true);
    Accessibility::setIdentifier(*arrowButton_, QStringLiteral("arrowButton"));
    std::weak_ptr<View> weak = weak_from_this();
    arrowButton_->addTarget(ControlEventTouchUpInside, [weak](Control&) {
        if (auto self = std::static_pointer_cast<ChatInputToolbar>(weak.lock())) {
            self->arrowTapped();
        }
    });

    // Subviews are stacked in this order, so the placeholder frame sits behind the text view and
    // the arrow sits above it.
    for (const auto& view : std::initializer_list<View::Ptr>{
             placeholderView_, faceButton_, inputTextView_, styleChangeButton_, moreButton_,
             arrowButton_, burnButton_}) {
        toolbarView_->addSubview(view);
    }
}

// Each panel is created once but not added as a subview. willShowBottomView places and attaches
// whichever one is shown.
void ChatInputToolbar::buildPanels() {
    if (!recordView_) {
        attachRecordView();
    }
    if (!moreView_) {
        attachMoreView();
    }
    if (!faceView_) {
        // The emoji panel starts just below the bar, at the bar's default height.
        faceView_ = View::make<ChatFacePanel>(
            QRectF(0, kDefaultHeight, bounds().width(), ChatFacePanel::kHeight));
        faceView_->setAutoresizingMask(FlexibleTopMargin);
        faceView_->setBackgroundColor(kPanelBackground);
        faceView_->setDelegate(this);
    }
}

void ChatInputToolbar::attachRecordView() {
    // A nib-loaded record panel is preferred. If none is available, one is constructed at the
    // screen's width.
    recordView_ = ZDRecordView::recordView();
    if (!recordView_) {
        recordView_ = View::make<ZDRecordView>(Screen::size().width());
    }
    recordView_->setAutoresizingMask(FlexibleTopMargin);
    recordView_->setBackgroundColor(kPanelBackground);
    std::weak_ptr<View> weak = weak_from_this();
    // Every record event reaches the delegate through this weak-capturing reporter. Nothing is
    // sent once the toolbar is gone or has no delegate.
    auto report = [weak](int type, int seconds) {
        auto self = std::static_pointer_cast<ChatInputToolbar>(weak.lock());
        if (self && self->delegate_ != nullptr) {
            self->delegate_->recordAudio(type, seconds);
        }
    };
    // Touch-down starts recording. Seconds are always 0 for the button events.
    recordView_->addTarget([report] { report(ChatInputToolbarDelegate::RecordStart, 0); }, 1,
                           static_cast<int>(ZDRecordView::ButtonEvent::TouchDown));
    // Lifting the finger outside the button sends as well: there is no
    // cancel gesture.
    for (auto event :
         {ZDRecordView::ButtonEvent::TouchUpInside, ZDRecordView::ButtonEvent::TouchUpOutside}) {
        recordView_->addTarget([report] { report(ChatInputToolbarDelegate::RecordStopAndSend, 0); },
                               1, static_cast<int>(event));
    }
    // Reports that the record panel raises itself take the same delegate path as the button
    // events.
    recordView_->recordAudio = report;
}

void ChatInputToolbar::attachMoreView() {
    // Same nib-or-construct pattern as the record panel.
    moreView_ = ZDMoreView::moreView();
    if (!moreView_) {
        moreView_ = View::make<ZDMoreView>(Screen::size().width());
    }
    moreView_->setAutoresizingMask(FlexibleTopMargin);
    moreView_->setBackgroundColor(kPanelBackground);
    std::weak_ptr<View> weak = weak_from_this();
    auto act = [weak](int action) {
        auto self = std::static_pointer_cast<ChatInputToolbar>(weak.lock());
        if (self && self->delegate_ != nullptr) {
            self->delegate_->userAction(action);
        }
    };
    // Buttons 0 and 1 map directly to TakePicture and PickPhoto.
    moreView_->addTarget([act] { act(ChatInputToolbarDelegate::TakePicture); }, 1, 0);
    moreView_->addTarget([act] { act(ChatInputToolbarDelegate::PickPhoto); }, 1, 1);
    // Only the last tap of a quick series invites.
    moreView_->addTarget(
        [weak, act] {
            auto self = std::static_pointer_cast<ChatInputToolbar>(weak.lock());
            if (!self) {
                return;
            }
            // Each tap cancels the previous pending invite and schedules a new one 0.4 s later.
            // With taps at 0 s and 0.3 s, a single invite fires at 0.7 s.
            MainQueue::instance().cancel(self->pendingQuestionInvite_);
            self->pendingQuestionInvite_ =
                MainQueue::instance().postAfter(kQuestionInviteDelay, [weak, act] {
                    if (auto toolbar = std::static_pointer_cast<ChatInputToolbar>(weak.lock())) {
                        // The id is cleared once the task runs, so a later cancel does not target
                        // a finished task.
                        toolbar->pendingQuestionInvite_ = 0;
                        act(ChatInputToolbarDelegate::QuestionInvite);
                    }
                });
        },
        1, 2);
}

// recordView_ exists only after the toolbar has been added to a superview, so these three calls
// need that to have happened.
void ChatInputToolbar::beginAudioRecord() {
    recordView_->beginAudioRecord();
}

void ChatInputToolbar::stopAudioRecord() {
    recordView_->stopAudioRecord();
}

void ChatInputToolbar::updateAudioPower(double level) {
    recordView_->setVoiceImage(level);
}

double ChatInputToolbar::getTextViewContentH(const TextView& textView) const {
    // Measures the text view at its current frame size and rounds up to a whole point; for
    // example, 37.2 becomes 38.
    return std::ceil(textView.sizeThatFits(textView.frame().size()).height());
}

void ChatInputToolbar::remeasure() {
    // Needs the bar to be built, because inputTextView_ is dereferenced.
    willShowInputTextViewToHeight(getTextViewContentH(*inputTextView_));
}

void ChatInputToolbar::reportHeight() {
    if (delegate_ != nullptr) {
        delegate_->didChangeFrameToHeight(frame().height());
    }
}

// The new height is clamped to 28 through maxTextInputViewHeight_. An unchanged result stops here,
// so no height is reported.
void ChatInputToolbar::willShowInputTextViewToHeight(double height) {
    const double h = std::clamp(height, kMinTextHeight, maxTextInputViewHeight_);
    if (h == previousTextViewContentHeight_) {
        return;
    }
    // Grows the whole toolbar and the bar by the difference, keeping the bottom edge fixed. From
    // 38 to 56, d is 18: the top moves up 18 and the bar grows by 18.
    const double d = h - previousTextViewContentHeight_;
    QRectF f = frame();
    f.setTop(f.top() - d);
    setFrame(f);
    QRectF bar = toolbarView_->frame();
    bar.setHeight(bar.height() + d);
    toolbarView_->setFrame(bar);
    previousTextViewContentHeight_ = h;
    // The placeholder frame takes the clamped text height, so the border tracks the field.
    placeholderView_->setFrame(QRectF(47, 4, Screen::size().width() - 129, h));
    reportHeight();
}

void ChatInputToolbar::willShowBottomHeight(double bottomHeight) {
    // The toolbar's height becomes the bar height plus what is below it; for example, 46 + 216
    // gives 262.
    const double total = toolbarView_->frame().height() + bottomHeight;
    // Skipped only when nothing is below and the toolbar is already exactly one bar high, which
    // avoids a redundant height report.
    if (bottomHeight == 0 && frame().height() == toolbarView_->frame().height()) {
        return;
    }
    QRectF f = frame();
    // The top moves while the bottom stays, so the toolbar grows upward.
    f.setTop(f.bottom() - total);
    setFrame(f);
    reportHeight();
}

void ChatInputToolbar::willShowBottomView(const View::Ptr& view) {
    // Showing the panel that is already shown changes nothing.
    if (view == activityButtomView_) {
        return;
    }
    if (view) {
        const double h = view->frame().height();
        // The height is set first, so the panel lands directly below the bar inside the
        // already-grown toolbar, at full screen width.
        willShowBottomHeight(h);
        view->setFrame(
            QRectF(view->frame().x(), toolbarView_->frame().bottom(), Screen::size().width(), h));
        addSubview(view);
    } else {
        willShowBottomHeight(0);
    }
    // At most one bottom view stays attached. The previous one is removed after the new one has
    // been placed.
    if (activityButtomView_) {
        activityButtomView_->removeFromSuperview();
    }
    activityButtomView_ = view;
}

// The platform announces a keyboard that goes down on the turn after its
// input let go, so a panel may already have taken the keyboard's place: the
// bottom then keeps that panel's height.
void ChatInputToolbar::willShowKeyboardFromFrame(const QRectF& beginFrame, const QRectF& endFrame) {
    const double screenHeight = Screen::size().height();
    // A keyboard rising from the bottom edge replaces any panel, so the panel is dropped and the
    // bottom takes the keyboard's height.
    if (beginFrame.top() == screenHeight) {
        willShowBottomHeight(endFrame.height());
        if (activityButtomView_) {
            activityButtomView_->removeFromSuperview();
            activityButtomView_.reset();
        }
        return;
    }
    // A keyboard that stays on screen, for example while changing height, sets the bottom to its
    // new height.
    if (endFrame.top() != screenHeight) {
        willShowBottomHeight(endFrame.height());
        return;
    }
    // The keyboard is leaving, so the bottom keeps the shown panel's height, or 0 when no panel is
    // shown.
    willShowBottomHeight(activityButtomView_ ? activityButtomView_->frame().height() : 0);
}

void ChatInputToolbar::keyboardWillMove(const QRectF& beginFrame, const QRectF& endFrame,
                                        double duration, unsigned curve) {
    // Keyboard movements before the bar exists are ignored, since layout needs the bar's views.
    if (!inputTextView_) {
        return;
    }
    // Uses the keyboard's own duration and curve so the toolbar moves with it. Starting from the
    // current state lets a new movement take over from one still in progress.
    View::animate(
        duration, 0, curve | AnimationOptionBeginFromCurrentState,
        [this, beginFrame, endFrame] { willShowKeyboardFromFrame(beginFrame, endFrame); });
}
