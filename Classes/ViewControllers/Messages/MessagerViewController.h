#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "Models/Messages/ModeMessagesUser.h"
#include "Models/ModeMessageUser.h"
#include "Network/Parameters.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Input/GestureRecognizer.h"
#include "Platform/Screens/ImagePickerController.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/IndexPath.h"
#include "Platform/Views/TableView.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"
#include "Util/HeldRecords.h"
#include "Util/PageCursor.h"
#include "ViewControllers/Messages/ChatInputToolbar.h"
#include "ViewControllers/Messages/MeasuredRowHeights.h"
#include "ViewControllers/Messages/MessageCellHost.h"

struct ModeYFShow;
class ProgressOverlay;
class ZDChatManagerMedia;
class WebImageView;

namespace platform {
class Button;
class GestureRecognizer;
class ImageView;
class Label;
}  // namespace platform

// The one-to-one conversation with the partner UsersManager::getMessageUser
// names when it first shows: the messages, oldest at the top, fetched a page
// of 20 at a time (the newest page on each appearance and after each send,
// older pages by pulling the top down; of a longer page only its 20 newest
// messages get rows), the input bar at the bottom and the gift button above
// it. The screen keeps that partner: when it shows again
// (a conversation pushed above it was left) the partner is made the message
// user and the gift receiver again.
//
// Sending adds a row at once (without chat_id); a success fetches the newest
// page, whose rows replace every row; a refusal or a transport failure marks
// the row as failed (`failedRows`) and shows a toast. A page answer that
// failed or has no list keeps the rows shown. The newest page replaces the
// rows as row changes, not a reload: the sent row takes its server copy,
// rows the page brings again stay, new ones are inserted, the rest deleted.
//
// Page loads are ordered by a PageCursor, with the conversation's writes
// (sends, deletes of the menu, of burn texts, voices and pictures). A fetch
// of the newest page (on each appearance, after a send) overtakes a paging
// back on its way, whose answer is dropped; a newest page that came is held
// while a newer fetch is on its way, dropped if that one brings its page and
// shown if every newer one fails. A page asked before an accepted write is
// taken with the write over it: a deleted message does not come back, a
// sent one is not dropped. A pull while a load is on its way asks nothing.
// An older page adds only the messages not shown yet (one row per chat_id);
// a paging back that failed, came empty or was overtaken is asked again by
// the next pull, never by a fetch of the newest page.
//
// A page fetch (none once the member has sent from the screen) and a
// picture's encoding each show a loading box of their own, which only their
// own end hides; the gift actions of the rows do the same (ZDMsgCellUtil).
//
// While it shows, the swipe back is off (the setting it found comes back
// when it goes), the keyboard manager leaves its views alone (the input bar
// moves them), and the notice "stopAudioPlay" stops the voice playing.
// While a voice is recorded the table, the input bar and the navigation bar
// take no touches.
//
// The screen is the cells' MessageCellHost (the cell factory keeps it
// weakly) and the input bar's delegate. `sharedMessagerViewController` names
// the last loaded screen while it lives. Main thread only; answers arriving
// after the screen is gone are dropped.
class MessagerViewController : public platform::ViewController,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate,
                               public ChatInputToolbarDelegate,
                               public MessageCellHost,
                               private platform::ImagePickerDelegate {
  public:
    static constexpr const char* kSceneName = "MessagerViewController";
    static constexpr int kPerPage = 20;
    static constexpr int kMaxTextLength = 100;
    static constexpr double kNavigationHeight = 64;
    static constexpr int kLongestVoice = 60;
    static constexpr qsizetype kLargestPicture = 409600;
    static constexpr int kPictureQuality = 10;  // JPEG quality 0.1
    static constexpr int kTextRemovedCode = -5;
    static constexpr double kQuestionTapDelay = 0.3;
    static constexpr const char* kGuideKey = "JFGuide";
    static constexpr int kBurnCount = 11;
    static constexpr double kFadeDuration = 0.35;
    static constexpr int kMediaRemovedCode = -1;
    static constexpr const char* kStopAudioNotification = "stopAudioPlay";
    static constexpr const char* kContentTypes =
        "text,yf_match,sound,image,text_burn,sound_burn,image_burn,text_bottle";

    MessagerViewController();
    ~MessagerViewController() override;
    [[gnu::cold]] static void registerScene();
    static std::shared_ptr<MessagerViewController> sharedMessagerViewController();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // MessageCellHost
    QList<MessageRecord>& tableViewData() override { return rows_; }
    void reloadTable() override;
    void reloadMessages(const QList<MessageRecord>& messages) override;
    void removeMessages(const QList<MessageRecord>& messages) override;
    void getChatMessages() override;
    void deleteMessage(const QString& chatId, std::function<void(bool accepted)> done) override;
    platform::ViewController* hostScreen() override { return this; }
    QString partnerUid() const override { return partner_.uid; }

    // The voice engine it records and stops playback with (the app's
    // unless set); not owned.
    void setMedia(ZDChatManagerMedia* media) { media_ = media; }
    // Stops the voice playing and reloads the table.
    void stopAudioRecord2();

    // Pulling the top of the table down.
    void loadMoreData();
    void scrollToBottomAnimated(bool animated);

    // ChatInputToolbarDelegate
    void didChangeFrameToHeight(double height) override;
    void didSendText(const QString& text) override;
    void userAction(int action) override;
    void recordAudio(int type, int seconds) override;
    void burnModeDidChange(bool on) override { isBurn_ = on; }

    // TableView
    int numberOfRows(platform::TableView&, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        const platform::IndexPath& path) override;
    double heightForRow(platform::TableView&, const platform::IndexPath& path) override;

    // The long-press menu at a point of the table, and its two actions.
    void handleLongPress(const QPointF& point);
    void copyMenuAction();
    void deleteMenuAction();
    // The menu items a message offers ("拷贝", "删除").
    static QStringList menuTitles(const ModeMessagesUserDialogue& message);

    // The duration a voice is sent with: the recording's own length
    // (`frames` at 11,025 Hz) rounded to the nearest second, at most 60;
    // none below one second.
    static std::optional<int> voiceDuration(qint64 frames);
    // A picture as sent: JPEG at quality 0.1, made smaller until it is at
    // most 409,600 bytes. Safe on any thread.
    static QByteArray pictureBytes(const QImage& picture);
    void sendAudio(const QString& path, int duration);
    // Adds the picture's row at once, encodes the picture on the global
    // queue under the progress overlay, then sends it.
    void sendPicture(const QImage& picture);
    // Question rows: a tap on an answer invitation counts 0.3 seconds after
    // the last of a quick series; one exchange request at a time.
    void onTapTransferAnswerUserQuestion(const MessageRecord& message);
    void onTapTransferAnswerUserQuestioning(const MessageRecord& message);
    void onTapTransferShowUserScore(const MessageRecord& message);
    // The burn-after-reading picture viewer: opened by a tap on a burn
    // picture row, shown while a finger holds it.
    void ontapImage_burn(const MessageRecord& message);
    void longPressToDo(platform::GestureRecognizer::State state);
    void longOntimer();
    void fadeOut();
    void deleteImage_burn();
    int longGestureTime() const { return longGestureTime_; }
    platform::View* imageBurnView() const { return imageBurnView_.get(); }
    // The invite to answer the member's questions.
    void sendQuestion();
    // The invite tip row: its picture sends the invite. No row of the list
    // is built with it.
    std::shared_ptr<platform::TableViewCell> getSendTipsCell(platform::TableView& table,
                                                             const platform::IndexPath& path);

    // The row height of a message (table of the row kinds).
    static double rowHeight(const ModeMessagesUserDialogue& message, bool isBurn);
    // Whether a message's row height stays as measured (kept in row_height):
    // every kind but the burn and bottle texts, whose rows open, count and
    // vanish (their look is read each time; the text an opened one shows is
    // measured once, as other rows are).
    static bool keepsItsHeight(const ModeMessagesUserDialogue& message);
    // The text a send puts on the wire: none when blank, else cut to 100
    // characters of the trimmed text when it is that long.
    static std::optional<QString> textToSend(const QString& typed);

    bool isBurn() const { return isBurn_; }
    void setIsBurn(bool on) { isBurn_ = on; }
    int cancelPhotoType() const { return cancelPhotoType_; }
    // The oldest page the rows reach (1 once the newest page came).
    int currentPage() const { return pages_.page(); }
    int totalMsgNumber() const { return totalMsgNumber_; }
    bool isSend() const { return isSend_; }
    const ModeMessageUser& partner() const { return partner_; }
    platform::TableView* tableView() const { return tableView_.get(); }
    platform::ImageView* guideImage() const { return guideImage_.get(); }
    ChatInputToolbar* chatToolBar() const { return chatToolBar_.get(); }
    platform::Button* sendGiftBtn() const { return sendGiftBtn_.get(); }
    // Rows the member sent that the server refused or never got.
    bool isFailed(const MessageRecord& row) const;

  private:
    // The row of a message: burn pictures and question rows here, the rest
    // from the cell factory; none for a kind nobody builds.
    std::shared_ptr<platform::TableViewCell> ownRow(platform::TableView& table,
                                                    const platform::IndexPath& path);
    std::shared_ptr<platform::TableViewCell> questionRow(platform::TableView& table,
                                                         const platform::IndexPath& path);
    std::shared_ptr<platform::TableViewCell> burnPictureRow(platform::TableView& table,
                                                            const platform::IndexPath& path);
    // Makes a row's picture tappable: a tap hands `action` the message of the
    // row in the picture's tag (kept current as cells are reused).
    void tapRowPicture(platform::ImageView& picture, int row,
                       std::function<void(const MessageRecord&)> action);
    // Fetches the exchange of a question row: the score row opens the match
    // score, the answer row what each of the member's exchanges calls for.
    void showExchange(const QString& qid, bool score);
    void openExchanges(const ModeYFShow& answer, const QString& qid);
    void buildBurnViewer();

    // The first-run guide over the input bar: shown once per installation.
    void showGuideOnce();
    void burnModeAccepted();
    void removeGuide(bool drop);
    // Cached media files reach their rows when they arrive.
    void fillMediaCache(const QList<MessageRecord>& arrived);
    void setupTable();
    void addLongPress();
    void makeGiftButton();
    // Asks for the page of `ticket`: the newest, or an older one.
    void fetchPage(const PageRead<held::Conversation>& ticket);
    // The answer of `ticket` came, or failed (none).
    void pageArrived(const PageTicket& ticket, const std::optional<ModeMessagesUser>& page);
    // The deletion `write` of the message `chatId` was answered: a page asked
    // before it comes without the message once the server took it.
    void deletionAnswered(const Write<held::Conversation>& write, const QString& chatId,
                          bool accepted);
    // What an accepted write leaves in a page asked before it.
    static void dropMessage(ModeMessagesUser& page, const QString& chatId);
    static void keepSent(ModeMessagesUser& page, const ModeMessagesUserDialogue& sent);
    // Shows a page the cursor took: the newest, or an older one put on top.
    void showPage(const ModeMessagesUser& page, bool older);
    // The newest page replaces the rows, row by row (NewestPageRows).
    void showNewestPage(const QList<MessageRecord>& arrived);
    // Takes out of an older page the messages the rows already show.
    void dropShown(QList<MessageRecord>& arrived) const;
    void sendChatMessage(const QString& text, const MessageRecord& row);
    void sendFailed(const MessageRecord& row, const QString& reason);
    void addSentRow(const MessageRecord& row);
    void removeSentRow(const MessageRecord& row, const QString& reason);
    void sendMedia(Parameters parameters, int type, const QByteArray& bytes,
                   const MessageRecord& row);
    void setRecordingTouches(bool on);
    // The voice recording: asked for on the press, ended (converted and
    // sent) by the release, the record view's 60-second clock or the
    // engine's limit, whichever comes first.
    void startVoice();
    void finishVoice();
    void discardVoice();
    ZDChatManagerMedia& media();
    void observeStopAudio();
    void imagePickerDidFinishPicking(platform::ImagePickerController& picker,
                                     const platform::Image& original) override;
    void imagePickerDidCancel(platform::ImagePickerController& picker) override;
    void finishSend();
    void sendGift();
    // A new loading box over the screen, the request's own: that request
    // ends it, and no other.
    [[nodiscard]] std::shared_ptr<ProgressOverlay> showOverlay();
    void stopRefreshing();

    ZDChatManagerMedia* media_ = nullptr;
    platform::Lifetime observing_;        // the notices it listens to while shown
    std::optional<bool> swipeBackFound_;  // the swipe back as it was before it showed
    ModeMessageUser partner_;
    QList<MessageRecord> rows_;
    QList<std::weak_ptr<ModeMessagesUserDialogue>> failed_;
    std::shared_ptr<platform::TableView> tableView_;
    std::shared_ptr<ChatInputToolbar> chatToolBar_;
    std::shared_ptr<platform::Button> sendGiftBtn_;
    std::shared_ptr<platform::ImageView> guideImage_;
    std::shared_ptr<platform::View> imageBurnView_;
    std::shared_ptr<platform::ImageView> longGestureView_;
    std::shared_ptr<platform::Label> imageBurnLab_;
    std::shared_ptr<WebImageView> imageBurn_;
    std::shared_ptr<platform::Timer> longTimer_;
    QString burnChatId_;  // the burn picture the viewer shows, none when it cannot be deleted
    int longGestureTime_ = kBurnCount;
    bool burnClosing_ = false;  // the viewer fades out: the press has done its work
    bool isBurn_ = false;
    int cancelPhotoType_ = 0;
    bool isLoading_ = false;  // an older page is on its way
    int totalMsgNumber_ = 0;
    bool isPush_ = true;
    bool isSend_ = false;
    bool followsLastRow_ = false;  // a send scrolls to the last row: the newest page's last
    // The pages of the rows and the order of their answers and writes.
    PageCursor<ModeMessagesUser, held::Conversation> pages_;
    MeasuredRowHeights measured_;
    enum class Voice { Idle, Asking, Recording };
    Voice voice_ = Voice::Idle;
    platform::MainQueue::TaskId pendingAnswerTap_ = 0;
    std::weak_ptr<ModeMessagesUserDialogue> longPressRow_;
};
