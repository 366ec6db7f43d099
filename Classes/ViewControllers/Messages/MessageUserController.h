#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "Models/Messages/ModeMessagesUserDialogue.h"
#include "Models/ModeMessageUser.h"
#include "Platform/Content/HtmlSanitizer.h"
#include "Platform/Content/PictureBudget.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/EdgeInsets.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"
#include "Platform/Views/TextViewDelegate.h"
#include "Platform/Views/WebView.h"

class MessageUserCell;

namespace platform {
class Button;
class TableView;
class TextView;
}  // namespace platform

// The generic bubble dialogue: a list of messages, each rendered from its
// HTML in a small page view of its own over a bubble picture, oldest at the
// top; in the writing layout an input bar with a Send button under it that
// follows the keyboard.
//
// Partner bubbles render the server's HTML (the page view runs no script
// and loads nothing); the member's own text is escaped first, so it always
// shows as typed. The pictures of every bubble take from the screen's one
// picture budget, however many messages it holds (the rows of a load that
// replaces them all start a new one; the rows replaced let theirs go with
// their cells). The pages of one answer (a load, or a send's answer) share
// one document budget, as one page would. A tapped link never navigates a bubble: it goes to the
// in-app link router with this screen. A bubble's page is measured once,
// when it finished loading; the row then takes its height. A load shows at
// most the page it asks for (kPerPage): of a longer answer only the newest
// messages get rows and pages. The bubbles of one answer (a load, a send's
// answer, the row of a text sent) also share one allowance of layout time,
// kAnswerLayouts documents' worth: past it the later bubbles show their
// plain-text form. Main thread only.
class MessageUserController : public platform::ViewController,
                              public platform::TableViewDataSource,
                              public platform::TableViewDelegate,
                              public platform::WebViewDelegate,
                              public platform::TextViewDelegate {
  public:
    static constexpr double kInputBarHeight = 46;
    static constexpr double kMinTextHeight = 30;
    static constexpr double kMaxTextHeight = 100;
    // The messages a load asks for, and the most rows it shows.
    static constexpr int kPerPage = 60;
    static constexpr double kAnswerLayouts = 3;

    // One row: the message and the cell made for it (kept with it, so its
    // page loads once).
    struct Bubble {
        ModeMessagesUserDialogue message;
        std::shared_ptr<MessageUserCell> cell;
        quint64 localId = 0;  // a message the member has just sent
    };

    // The page of a bubble: the template of its side and size with the
    // content put in place of "%@" as it is.
    static QString bubbleTemplate(bool own, int fontSize);
    // The font size of a side's template on a screen of that height.
    static int templateFontSize(bool own, double screenHeight);
    // The page a message's bubble loads (own text escaped).
    static QString bubblePage(const ModeMessagesUserDialogue& message, double screenHeight);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The layouts: read-only (the list only) or writing (list and input bar).
    void setupTableView();
    void setupTableViewandInput();
    bool isWritingLayout() const { return inputToolBarView_ != nullptr; }

    // Called with the trimmed input text when Send is pressed.
    virtual void sendPressed(const QString& text) = 0;
    void sendPressed();
    void finishSend();
    void scrollToBottomAnimated(bool animated);
    void onTapTransferUserDetails();

    // TableViewDataSource / TableViewDelegate.
    int numberOfRows(platform::TableView&, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        const platform::IndexPath& path) override;
    double heightForRow(platform::TableView&, const platform::IndexPath& path) override;
    bool shouldHighlightRow(platform::TableView&, const platform::IndexPath&) override {
        return false;
    }
    // WebViewDelegate.
    bool shouldStartLoad(platform::WebView& web, const platform::WebRequest& request,
                         platform::WebNavigationType type) override;
    void didFinishLoad(platform::WebView& web) override;
    // TextViewDelegate.
    void textViewDidChange(platform::TextView& textView) override;

    const std::shared_ptr<platform::PictureBudget>& pictureBudget() const { return pictureBudget_; }
    platform::TableView* tableView() const { return tableView_.get(); }
    platform::View* inputToolBarView() const { return inputToolBarView_.get(); }
    platform::TextView* inputTextView() const { return textView_.get(); }
    platform::Button* sendButton() const { return sendButton_.get(); }
    const std::vector<Bubble>& bubbles() const { return tableViewData_; }
    const std::optional<ModeMessageUser>& partner() const { return mssagesUser_; }

  protected:
    // Replaces every row: with the newest kPerPage of `messages` (oldest
    // first), the older ones of a longer list dropped.
    void setRows(const QList<ModeMessagesUserDialogue>& messages);
    // Adds a row at the end; answers its local id.
    quint64 appendRow(const ModeMessagesUserDialogue& message);
    // The row of a local id, or -1.
    int rowOfLocal(quint64 localId) const;
    // Puts `messages` (at most kPerPage of them, the first) in place of the row.
    void replaceRow(int row, const QList<ModeMessagesUserDialogue>& messages);

    std::optional<ModeMessageUser> mssagesUser_;
    std::vector<Bubble> tableViewData_;

  private:
    void makeCell(Bubble& bubble, int row);
    double topOfContent() const;
    void growInputBar(platform::TextView& textView);
    void placeInputBar(double keyboardTopInView, double duration);

    std::shared_ptr<platform::PictureBudget> pictureBudget_ =
        std::make_shared<platform::PictureBudget>(platform::WebView::kMaxPagePictureBytes);
    platform::HtmlSanitizer::SharedBudget answerBudget_;  // of the answer whose rows are made
    std::shared_ptr<platform::OffThreadLayout::Allowance> layoutAllowance_ =
        platform::OffThreadLayout::allowance(kAnswerLayouts);
    std::shared_ptr<platform::TableView> tableView_;
    std::shared_ptr<platform::View> inputToolBarView_;
    std::shared_ptr<platform::TextView> textView_;
    std::shared_ptr<platform::Button> sendButton_;
    platform::EdgeInsets originalTableViewContentInset_;
    quint64 nextLocalId_ = 0;
    double previousTextViewContentHeight_ = 0;
    double minTextHeight_ = kMinTextHeight;
    platform::Lifetime keyboardWatch_;
};
