/*
 * Base of the assistant dialogue screen: the list, an optional input bar and one cell per message,
 * each with a page view that renders the message as HTML. tableViewData_ holds the rows oldest
 * first; setRows, appendRow and replaceRow change them, and each makes cells at once, so every
 * page loads and is measured even off screen. When a page finishes, didFinishLoad measures it,
 * sets the row's height and reloads that row. Between viewWillAppear and viewWillDisappear a
 * keyboard observer moves the bar, and growInputBar resizes it as text changes. Subclasses supply
 * sendPressed(text) and call finishSend after a send.
 */
#include "ViewControllers/Messages/MessageUserController.h"

#include <algorithm>
#include <cmath>

#include "App/AppManager.h"
#include "App/MessagesRouteManager.h"
#include "App/UsageStatsManager.h"
#include "Models/ModeSearchItem.h"
#include "Network/Util.h"
#include "Platform/Input/Keyboard.h"
#include "Platform/Input/KeyboardManager.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TableView.h"
#include "Platform/Views/TextView.h"
#include "Session/UsersManager.h"
#include "Util/DateUtil.h"
#include "ViewControllers/Messages/MessageUserCell.h"

using platform::IndexPath;
using platform::TableView;
using platform::View;

namespace {

const QColor kMessagesBackground(0xF4, 0xF4, 0xF4);

// Used both to enable the send button and for the text that is sent, so a message of only spaces
// or newlines can never be sent.
QString trimmed(const QString& text) {
    return text.trimmed();
}

}  // namespace

// arg fills only %1 (side) and %2 (size); the "%@" marker is added outside arg, so it stays
// literal for bubblePage to replace. The floated div lets the page report a content block that
// hugs the text.
QString MessageUserController::bubbleTemplate(bool own, int fontSize) {
    const QString size = QString::number(fontSize);
    const QString side = own ? QStringLiteral("right") : QStringLiteral("left");
    const QString gap = own ? QStringLiteral("  ") : QStringLiteral(" ");
    return QStringLiteral("<html> \n<head> \n<style type=\"text/css\"> \n") +
           QStringLiteral(
               ".divcontent{width:auto;float:%1;} body {font-family: 黑体; font-size: "
               "%2; color: #222222;}\n")
               .arg(side, size) +
           QStringLiteral("</style> \n</head> \n") +
           QStringLiteral("<body> <div class=\"divcontent\" id=\"content\"> %@") + gap +
           QStringLiteral("</div> </body> \n</html>");
}

int MessageUserController::templateFontSize(bool own, double screenHeight) {
    if (screenHeight == 480) {
        return own ? 15 : 12;
    }
    if (screenHeight == 568) {
        return own ? 12 : 15;
    }
    return 15;
}

// Own text is escaped and its newlines become <br>, so "a<b\nc" renders as "a&lt;b<br>c"; partner
// content goes in as HTML unchanged. Only the first "%@" is replaced.
QString MessageUserController::bubblePage(const ModeMessagesUserDialogue& message,
                                          double screenHeight) {
    const bool own = message.is_self == 1;
    const QString page = bubbleTemplate(own, templateFontSize(own, screenHeight));
    const qsizetype at = page.indexOf(QLatin1String("%@"));
    const QString content =
        own ? message.content.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"))
            : message.content;
    return page.left(at) + content + page.mid(at + 2);
}

// Automatic scroll insets are off, so topOfContent alone decides how far the list sits from the
// top.
void MessageUserController::loadView() {
    auto root = View::make(screenBounds());
    root->setBackgroundColor(kMessagesBackground);
    setView(root);
    setAutomaticallyAdjustsScrollViewInsets(false);
}

// The table's inset recorded here is the base that placeInputBar adds its bottom gap to. The
// observer is reset before it is registered again, so only one stays active.
void MessageUserController::viewWillAppear(bool /*animated*/) {
    platform::KeyboardManager::instance().setEnabled(false);
    scrollToBottomAnimated(false);
    UsageStatsManager::share().beginMessagerUserController();
    if (platform::NavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(false, false);
    }
    if (tableView_) {
        originalTableViewContentInset_ = tableView_->contentInset();
    }
    keyboardWatch_.reset();
    platform::Keyboard::observe(
        keyboardWatch_, [this](const platform::KeyboardTransition& transition) {
            if (!inputToolBarView_) {
                return;
            }
            const double viewHeight = view()->bounds().height();
            // A showing keyboard's top is the view height minus the part it covers; hiding returns
            // the bar to the view's bottom.
            const double top =
                transition.isShowing() ? viewHeight - transition.overlap(*view()) : viewHeight;
            placeInputBar(top, transition.duration);
        });
}

// Undoes viewWillAppear: the keyboard manager is enabled again, the input gives up focus and the
// observer is dropped.
void MessageUserController::viewWillDisappear(bool /*animated*/) {
    UsageStatsManager::share().endMessagerUserController();
    platform::KeyboardManager::instance().setEnabled(true);
    if (textView_) {
        textView_->resignFirstResponder();
    }
    keyboardWatch_.reset();
}

// The bar rests on the keyboard but never below the view. Example: view 667, bar 50, keyboard top
// 400 gives barTop 350 and a bottom inset of 267; with the keyboard hidden, barTop is 617 and the
// inset 0. The bar's current height counts, so a grown bar is still covered.
void MessageUserController::placeInputBar(double keyboardTopInView, double duration) {
    const double viewHeight = view()->bounds().height();
    const double barHeight = inputToolBarView_->bounds().height();
    const double barTop = std::min(keyboardTopInView - barHeight, viewHeight - barHeight);
    View::animate(duration, [this, barTop, barHeight, viewHeight] {
        QRectF frame = inputToolBarView_->frame();
        frame.moveTop(barTop);
        inputToolBarView_->setFrame(frame);
        platform::EdgeInsets insets = originalTableViewContentInset_;
        insets.bottom = viewHeight - barTop - barHeight;
        tableView_->setContentInset(insets);
        tableView_->setScrollIndicatorInsets(insets);
    });
}

// --- Layouts ------------------------------------------------------------------

// The list starts under a translucent navigation bar, not behind it.
double MessageUserController::topOfContent() const {
    platform::NavigationController* nav = navigationController();
    const bool underBar =
        nav && !nav->isNavigationBarHidden() && nav->navigationBar().isTranslucent();
    return underBar ? 64 : 0;
}

// Removes any input bar and its parts and any old table, so calling this again switches to the
// read-only layout. The new table goes in at index 0, beneath any bar added later, and fills the
// view below topOfContent.
void MessageUserController::setupTableView() {
    const QRectF bounds = view()->bounds().adjusted(0, topOfContent(), 0, 0);
    if (inputToolBarView_) {
        inputToolBarView_->removeFromSuperview();
        inputToolBarView_.reset();
        textView_.reset();
        sendButton_.reset();
    }
    if (tableView_) {
        tableView_->removeFromSuperview();
    }
    tableView_ = View::make<TableView>(bounds);
    tableView_->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
    tableView_->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableView_->setBackgroundColor(Qt::transparent);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    platform::Accessibility::setIdentifier(*tableView_, QStringLiteral("assistant.table"));
    view()->insertSubview(tableView_, 0);
    tableView_->reloadData();
}

// Builds the read-only layout first, then shortens the table by kInputBarHeight and puts the bar
// below it. The send button starts disabled until textViewDidChange sees text that is not blank.
void MessageUserController::setupTableViewandInput() {
    setupTableView();
    const QRectF bounds = view()->bounds();
    const double top = topOfContent();
    tableView_->setFrame(QRectF(0, top, bounds.width(), bounds.height() - top - kInputBarHeight));
    inputToolBarView_ =
        View::make(QRectF(0, bounds.height() - kInputBarHeight, bounds.width(), kInputBarHeight));
    inputToolBarView_->setBackgroundColor(QColor(0xF9, 0xF9, 0xF9));
    textView_ = View::make<platform::TextView>(QRectF(6, 6, bounds.width() - 80, kMinTextHeight));
    textView_->setPlaceholder(QString());
    textView_->setFont(platform::Font::systemFont(15));
    textView_->setCornerRadius(5);
    textView_->setBorderWidth(0.5);
    textView_->setBorderColor(QColor(0xC8, 0xC8, 0xCD));
    textView_->setDelegate(this);
    platform::Accessibility::setIdentifier(*textView_, QStringLiteral("assistant.input"));
    // One line of text is the bar's resting height.
    minTextHeight_ = std::max(
        kMinTextHeight,
        textView_->sizeThatFits(QSizeF(textView_->bounds().width(), kMaxTextHeight)).height());
    previousTextViewContentHeight_ = minTextHeight_;
    QRectF text = textView_->frame();
    text.setHeight(minTextHeight_);
    textView_->setFrame(text);
    sendButton_ = View::make<platform::Button>(QRectF(bounds.width() - 65, 10, 59, 26));
    sendButton_->setTitle(QStringLiteral("发送"));
    sendButton_->setTitleColor(Qt::white);
    sendButton_->setTitleColor(QColor(255, 255, 255, 150), platform::ControlStateDisabled);
    sendButton_->setBackgroundColor(QColor(0xDF, 0x21, 0x4F));
    sendButton_->setCornerRadius(4);
    sendButton_->setEnabled(false);
    sendButton_->addTarget(platform::ControlEventTouchUpInside,
                           [this](platform::Control&) { sendPressed(); });
    platform::Accessibility::setIdentifier(*sendButton_, QStringLiteral("assistant.send"));
    inputToolBarView_->addSubview(textView_);
    inputToolBarView_->addSubview(sendButton_);
    view()->addSubview(inputToolBarView_);
}

// --- Sending ------------------------------------------------------------------

void MessageUserController::sendPressed() {
    // Nothing happens without an input bar; otherwise the subclass receives the trimmed text.
    if (textView_) {
        sendPressed(trimmed(textView_->text()));
    }
}

// Calling textViewDidChange after clearing the text disables the button and shrinks the bar back
// to one line.
void MessageUserController::finishSend() {
    if (textView_) {
        textView_->setText(QString());
        textViewDidChange(*textView_);
    }
    tableView_->reloadData();
    scrollToBottomAnimated(false);
}

void MessageUserController::textViewDidChange(platform::TextView& textView) {
    if (sendButton_) {
        sendButton_->setEnabled(!trimmed(textView.text()).isEmpty());
    }
    growInputBar(textView);
}

// The bar grows (and shrinks) with its text, up to a few lines, keeping its
// bottom where it is; the list's bottom inset follows.
void MessageUserController::growInputBar(platform::TextView& textView) {
    if (!inputToolBarView_) {
        return;
    }
    // The wanted height stays between one line and kMaxTextHeight. Example: a previous height of
    // 33 and a wanted height of 60 give a change of 27. The bar's top rises by 27, the text view
    // grows by 27, the button moves 27 down inside the bar to keep its place at the bottom, and
    // the list's bottom inset grows by 27.
    const double wanted = std::clamp(
        textView.sizeThatFits(QSizeF(textView.bounds().width(), kMaxTextHeight)).height(),
        minTextHeight_, kMaxTextHeight);
    const double change = wanted - previousTextViewContentHeight_;
    // Differences under half a point are ignored, so small measuring noise starts no animation.
    if (std::abs(change) < 0.5) {
        return;
    }
    previousTextViewContentHeight_ = wanted;
    View::animate(0.25, [this, change] {
        QRectF bar = inputToolBarView_->frame();
        bar.setTop(bar.top() - change);
        inputToolBarView_->setFrame(bar);
        QRectF text = textView_->frame();
        text.setHeight(text.height() + change);
        textView_->setFrame(text);
        QRectF send = sendButton_->frame();
        send.moveTop(send.top() + change);
        sendButton_->setFrame(send);
        platform::EdgeInsets insets = tableView_->contentInset();
        insets.bottom += change;
        tableView_->setContentInset(insets);
        tableView_->setScrollIndicatorInsets(insets);
    });
    scrollToBottomAnimated(false);
}

void MessageUserController::scrollToBottomAnimated(bool /*animated*/) {
    // The animated flag is ignored; the scroll to the last row is never animated, and an empty
    // list or a missing table skips it.
    if (tableView_ && !tableViewData_.empty()) {
        tableView_->scrollToRow(IndexPath{0, int(tableViewData_.size()) - 1},
                                TableView::ScrollPosition::Bottom, false);
    }
}

void MessageUserController::onTapTransferUserDetails() {
    // Does nothing for the assistant or when no partner is kept; otherwise the partner's uid goes
    // to the session and AppManager opens their details.
    if (!mssagesUser_ || mssagesUser_->uid == QLatin1String("0")) {
        return;
    }
    ModeSearchItem item;
    item.uid = mssagesUser_->uid;
    UsersManager::share().setSearchItem(item);
    AppManager::share().transferUserDetails(navigationController());
}

// --- Rows -----------------------------------------------------------------------

void MessageUserController::setRows(const QList<ModeMessagesUserDialogue>& messages) {
    tableViewData_.clear();
    // The rows replaced let their pictures go with their cells.
    pictureBudget_ =
        std::make_shared<platform::PictureBudget>(platform::WebView::kMaxPagePictureBytes);
    answerBudget_ = {};
    layoutAllowance_ = platform::OffThreadLayout::allowance(kAnswerLayouts);
    // An answer longer than the page asked for keeps its newest messages:
    // each row is a page of its own, loaded and measured.
    const qsizetype first = std::max<qsizetype>(0, messages.size() - kPerPage);
    tableViewData_.reserve(size_t(messages.size() - first));
    for (qsizetype i = first; i < messages.size(); ++i) {
        tableViewData_.push_back(Bubble{messages.at(i), nullptr, 0});
    }
    // Cells are made only after every row is in place, each with its final index.
    for (size_t row = 0; row < tableViewData_.size(); ++row) {
        makeCell(tableViewData_[row], int(row));
    }
}

quint64 MessageUserController::appendRow(const ModeMessagesUserDialogue& message) {
    // Local ids start at 1 and never repeat within the screen, so a row with localId 0 came from
    // the server.
    const quint64 id = ++nextLocalId_;
    answerBudget_ = {};
    layoutAllowance_ = platform::OffThreadLayout::allowance(kAnswerLayouts);
    tableViewData_.push_back(Bubble{message, nullptr, id});
    makeCell(tableViewData_.back(), int(tableViewData_.size()) - 1);
    return id;
}

// A linear search; -1 when no row has the id, for example after setRows replaced the rows.
int MessageUserController::rowOfLocal(quint64 localId) const {
    for (size_t row = 0; row < tableViewData_.size(); ++row) {
        if (tableViewData_[row].localId == localId) {
            return int(row);
        }
    }
    return -1;
}

// `row` must be a valid index. The row is removed, and the answer's messages, at most kPerPage and
// in the answer's order, go in at its place with localId 0, so rowOfLocal no longer finds them.
void MessageUserController::replaceRow(int row, const QList<ModeMessagesUserDialogue>& messages) {
    std::vector<Bubble> added;
    answerBudget_ = {};
    layoutAllowance_ = platform::OffThreadLayout::allowance(kAnswerLayouts);
    // A send's answer brings its message, never more than a page.
    for (const ModeMessagesUserDialogue& message :
         messages.first(std::min<qsizetype>(messages.size(), kPerPage))) {
        added.push_back(Bubble{message, nullptr, 0});
    }
    const auto at = tableViewData_.begin() + row;
    const auto first = tableViewData_.erase(at);
    tableViewData_.insert(first, added.begin(), added.end());
    // Rows after the change carry new indexes: their cells are made afresh
    // only where none exists.
    for (size_t i = size_t(row); i < tableViewData_.size(); ++i) {
        if (!tableViewData_[i].cell) {
            makeCell(tableViewData_[i], int(i));
        }
    }
}

// Every message gets its cell when it arrives (not when it scrolls into
// view), so every page loads and is measured, whatever the row's height.
void MessageUserController::makeCell(Bubble& bubble, int row) {
    // The reuse identifier carries the side and row index, so no two rows share a cell.
    const bool own = bubble.message.is_self == 1;
    const QString identifier = (own ? QStringLiteral("messages_user_right_cell_%1")
                                    : QStringLiteral("messages_user_left_cell_%1"))
                                   .arg(row);
    auto cell = View::make<MessageUserCell>(own, identifier);
    const double width = screenBounds().width();
    cell->setFrame(QRectF(0, 0, width, 64));
    platform::WebView* web = cell->_webView();
    web->setDelegate(this);
    // Every cell made since the last reset shares the same picture budget, and its sanitized page
    // draws on the shared answer budget.
    web->setPictureBudget(pictureBudget_);
    web->setLayoutAllowance(layoutAllowance_);
    // The tag records the row at creation; didFinishLoad finds the row by its page view instead.
    web->setTag(row);
    Util::setWebViewNoBounces(*web);
    web->loadHTMLString(
        platform::HtmlSanitizer::sanitize(bubblePage(bubble.message, screenBounds().height()),
                                          width, &answerBudget_)
            .html);
    cell->setAvatar(own ? UsersManager::share().getAvatar()
                        : (mssagesUser_ ? mssagesUser_->avatar : QString()));
    // created_at is passed to DateUtil as a 32-bit number of seconds.
    cell->_lable_date()->setText(DateUtil::getFixDateTime(qint32(bubble.message.created_at)));
    // Only partner avatars open the profile when tapped; the tap does not cancel other touches in
    // the view.
    if (!own) {
        auto tap = platform::TapGestureRecognizer::make(platform::boundTo(
            this, [this](platform::GestureRecognizer&) { onTapTransferUserDetails(); }));
        tap->setCancelsTouchesInView(false);
        cell->_imageViewAvatar()->setTag(row);
        cell->_imageViewAvatar()->addGestureRecognizer(tap);
    }
    bubble.cell = cell;
}

int MessageUserController::numberOfRows(TableView&, int /*section*/) {
    return int(tableViewData_.size());
}

double MessageUserController::heightForRow(TableView&, const IndexPath& path) {
    const size_t row = size_t(path.row);
    // Until the page is measured, this is whatever height the message carried, such as 64 for a
    // local send; out-of-range rows get 0.
    return row < tableViewData_.size() ? tableViewData_[row].message.cell_height : 0;
}

std::shared_ptr<platform::TableViewCell> MessageUserController::cellForRow(TableView&,
                                                                           const IndexPath& path) {
    const size_t row = size_t(path.row);
    if (row >= tableViewData_.size()) {
        return View::make<platform::TableViewCell>();
    }
    Bubble& bubble = tableViewData_[row];
    // Rows normally have cells already; one is made here only if missing. An out-of-range index
    // gets an empty cell.
    if (!bubble.cell) {
        makeCell(bubble, path.row);
    }
    return bubble.cell;
}

// --- Pages ----------------------------------------------------------------------

bool MessageUserController::shouldStartLoad(platform::WebView& /*web*/,
                                            const platform::WebRequest& request,
                                            platform::WebNavigationType type) {
    // Only taps on links leave the bubble: MessagesRouteManager handles the address and the page
    // view does not navigate.
    if (type != platform::WebNavigationType::LinkClicked) {
        return true;  // the bubble's own page
    }
    MessagesRouteManager::share().urlRoute(this, request.address);
    return false;
}

void MessageUserController::didFinishLoad(platform::WebView& web) {
    const auto at = std::find_if(
        tableViewData_.begin(), tableViewData_.end(),
        [&web](const Bubble& bubble) { return bubble.cell && bubble.cell->_webView() == &web; });
    // The row is found by its page view, because tags keep the index from creation. The isLoad
    // flag means each message is measured only once, and later finishes of the same page are
    // ignored.
    if (at == tableViewData_.end() || at->message.isLoad) {
        return;
    }
    const QSizeF block = web.contentBlockSize();
    const double pageHeight = web.contentHeight();
    const bool own = at->message.is_self == 1;
    const MessageUserCell::Geometry geometry =
        MessageUserCell::geometry(own, screenBounds().width(), block, pageHeight);
    at->cell->applyGeometry(geometry, block);
    // The measured height replaces the placeholder, and reloading the row inside an update applies
    // it at the row's current index.
    at->message.cell_height = geometry.rowHeight;
    at->message.isLoad = true;
    if (tableView_) {
        tableView_->beginUpdates();
        tableView_->reloadRows({IndexPath{0, int(at - tableViewData_.begin())}});
        tableView_->endUpdates();
    }
}
