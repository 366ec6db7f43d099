#pragma once

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "Platform/Core/MainQueue.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/TextView.h"
#include "Platform/Views/TextViewDelegate.h"
#include "Platform/Views/View.h"
#include "ViewControllers/Messages/ChatFacePanel.h"
#include "ViewControllers/Messages/ZDMoreView.h"
#include "ViewControllers/Messages/ZDRecordView.h"

// What the input toolbar asks of its owner, the conversation screen. The
// toolbar sends nothing itself: it hands over texts, record events and
// more-panel actions, and reports its height and the burn switch.
class ChatInputToolbarDelegate {
  public:
    enum UserAction { TakePicture = 0, PickPhoto = 1, QuestionInvite = 2 };
    enum RecordEvent { RecordStart = 1, RecordStopAndSend = 2, RecordLimitReached = 3 };

    virtual ~ChatInputToolbarDelegate() = default;
    // After every change of the toolbar's height (its bottom edge stays).
    virtual void didChangeFrameToHeight(double height) = 0;
    virtual void inputTextViewWillBeginEditing(platform::TextView& /*textView*/) {}
    virtual void inputTextViewDidBeginEditing(platform::TextView& /*textView*/) {}
    // The Send key or the emoji panel's send button: the whole text as typed.
    virtual void didSendText(const QString& text) = 0;
    // A more-panel button (UserAction).
    virtual void userAction(int action) = 0;
    // The record button: RecordStart (seconds 0) on touch down,
    // RecordStopAndSend (0) when the finger lifts, inside or outside the
    // button; RecordLimitReached with the seconds counted when the record
    // clock reaches 60 seconds.
    virtual void recordAudio(int type, int seconds) = 0;
    // Burn-after-reading switched on or off.
    virtual void burnModeDidChange(bool on) = 0;
};

// The input bar at the bottom of the conversation screen: a voice/keyboard
// switch, a text field that grows with its text (28 to 200 points) in a
// rounded frame, an emoji button, the burn-after-reading switch and a "more"
// button, in a 46-point bar. Below the bar it shows at most one of the
// keyboard, the record panel, the emoji panel and the more panel; every
// change of its height moves its top edge (the bottom edge stays where the
// owner put it) and is reported to the delegate.
//
// Burn-after-reading: the first switch-on shows the rules alert; "确定" turns
// the mode on, remembers the confirmation in the user defaults ("burnMode")
// and calls guideBlock; "取消" leaves the switch off. Later switch-ons skip
// the alert. The mode itself belongs to the owner (burnModeDidChange).
//
// Editing: Send ("\n") hands the text over and empties the field; the
// delete key removes a whole emoji code ("[微笑]") or system emoji before
// the caret; edits starting at position 100 or later are refused.
//
// Ownership: the toolbar owns its panels; the delegate is not owned (the
// screen that owns the toolbar). The controls are built when the toolbar is
// first put into a view. It follows the keyboard from creation and keeps the
// keyboard manager from moving the screen for its text field. Main thread.
class ChatInputToolbar : public platform::View,
                         private platform::TextViewDelegate,
                         private ChatFacePanelDelegate {
  public:
    static constexpr double kDefaultHeight = 46;
    static constexpr double kMinTextHeight = 28;
    static constexpr double kMaxTextHeight = 200;
    static constexpr int kMaxEditPosition = 100;
    static constexpr double kSwitchDuration = 0.2;
    static constexpr double kArrowDuration = 0.25;
    static constexpr double kQuestionInviteDelay = 0.4;
    static constexpr const char* kBurnModeKey = "burnMode";

    enum ButtonTag { VoiceTag = 0, FaceTag = 1, MoreTag = 2, BurnTag = 3 };

    // A height below 46 becomes 46.
    explicit ChatInputToolbar(const QRectF& frame);
    ~ChatInputToolbar() override;
    static double defaultHeight() { return kDefaultHeight; }
    // The nibs of the record and more panels.
    [[gnu::cold]] static void registerNibs();

    ChatInputToolbarDelegate* delegate() const { return delegate_; }
    void setDelegate(ChatInputToolbarDelegate* delegate) { delegate_ = delegate; }
    // Called once burn mode was confirmed in the rules alert.
    std::function<void()> guideBlock;

    double maxTextInputViewHeight() const { return maxTextInputViewHeight_; }
    // Larger values are cut to 200.
    void setMaxTextInputViewHeight(double height);
    void setToolbarBackgroundImage(const platform::Image& image);
    void setBackgroundImage(const platform::Image& image);

    // The record panel's clock and level picture, driven by the owner while
    // it records.
    void beginAudioRecord();
    void stopAudioRecord();
    void updateAudioPower(double level);

    // Looks for burn-after-reading on or off, then ends editing; tells the
    // delegate.
    void changeToBurnMode(bool on);
    // Ends editing, deselects the emoji and more buttons and takes the
    // bottom panel away.
    void endEditing(bool force);

    // A tap on one of the four tagged buttons (its selected state flips).
    void buttonTapped(platform::Button& button);
    // The arrow shown in voice mode in place of the text field.
    void arrowTapped();

    // Layout steps.
    void willShowBottomView(const platform::View::Ptr& view);
    void willShowBottomHeight(double bottomHeight);
    void willShowInputTextViewToHeight(double height);
    void willShowKeyboardFromFrame(const QRectF& beginFrame, const QRectF& endFrame);
    double getTextViewContentH(const platform::TextView& textView) const;

    // Deletes before the caret: a whole emoji code, else a whole system
    // emoji, else one character.
    void deleteEmojiFace();
    // `text` without its last system emoji (whole) or, when it does not end
    // in one, without its last character (a surrogate pair counts as one).
    static QString text(const QString& text);
    // `before` without what one delete removes at its end (see deleteEmojiFace).
    static QString deletingBackward(const QString& before);

    platform::View* toolbarView() const { return toolbarView_.get(); }
    platform::TextView* inputTextView() const { return inputTextView_.get(); }
    platform::Button* styleChangeButton() const { return styleChangeButton_.get(); }
    platform::Button* faceButton() const { return faceButton_.get(); }
    platform::Button* moreButton() const { return moreButton_.get(); }
    platform::Button* burnButton() const { return burnButton_.get(); }
    platform::Button* arrowButton() const { return arrowButton_.get(); }
    platform::View* placeholderView() const { return placeholderView_.get(); }
    platform::View* activityButtomView() const { return activityButtomView_.get(); }
    ZDRecordView* recordView() const { return recordView_.get(); }
    ZDMoreView* moreView() const { return moreView_.get(); }
    ChatFacePanel* faceView() const { return faceView_.get(); }

    void didMoveToSuperview() override;

  private:
    void configure();
    void buildControls();
    void buildBar();
    std::shared_ptr<platform::Button> makeBarButton(const QRectF& frame, int tag,
                                                    const QString& image,
                                                    const QString& selectedImage,
                                                    unsigned autoresizing);
    void buildPanels();
    void attachRecordView();
    void attachMoreView();
    void voiceTapped(bool selected);
    void faceTapped(bool selected);
    void moreTapped(bool selected);
    void burnTapped(bool selected);
    void showBurnRules();
    void showTextField(bool arrowShown);
    void sendCurrentText();
    void remeasure();
    void reportHeight();
    void keyboardWillMove(const QRectF& beginFrame, const QRectF& endFrame, double duration,
                          unsigned curve);

    // TextViewDelegate
    bool textViewShouldBeginEditing(platform::TextView& textView) override;
    void textViewDidBeginEditing(platform::TextView& textView) override;
    void textViewDidEndEditing(platform::TextView& textView) override;
    bool shouldChangeText(platform::TextView& textView, int location, int length,
                          const QString& replacement) override;
    void textViewDidChange(platform::TextView& textView) override;
    // ChatFacePanelDelegate
    void selectedChatFacePage(const std::optional<QString>& code, bool isDelete) override;
    void sendFace() override;

    ChatInputToolbarDelegate* delegate_ = nullptr;
    double maxTextInputViewHeight_ = kMaxTextHeight;
    double previousTextViewContentHeight_ = 0;
    std::shared_ptr<platform::ImageView> backgroundImageView_;
    std::shared_ptr<platform::ImageView> toolbarBackgroundImageView_;
    std::shared_ptr<platform::View> toolbarView_;
    std::shared_ptr<platform::Button> faceButton_;
    std::shared_ptr<platform::Button> styleChangeButton_;
    std::shared_ptr<platform::Button> moreButton_;
    std::shared_ptr<platform::Button> arrowButton_;
    std::shared_ptr<platform::Button> burnButton_;
    std::shared_ptr<platform::View> placeholderView_;
    std::shared_ptr<platform::TextView> inputTextView_;
    std::shared_ptr<ZDRecordView> recordView_;
    std::shared_ptr<ZDMoreView> moreView_;
    std::shared_ptr<ChatFacePanel> faceView_;
    platform::View::Ptr activityButtomView_;
    platform::MainQueue::TaskId pendingQuestionInvite_ = 0;
    platform::Lifetime lifetime_;
};
