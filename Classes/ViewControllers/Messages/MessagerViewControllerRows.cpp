// The conversation's own rows: burn-after-reading pictures and the question
// exchange (match score, answer invitation, waiting).
#include <QDateTime>

#include "App/AppManager.h"
#include "App/UsageStatsManager.h"
#include "Models/ModeUser.h"
#include "Models/Questions/ModeYFShow.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/KeyWindow.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Session/UsersManager.h"
#include "Util/NSDateDefaultFormat.h"
#include "ViewControllers/Messages/MessageBurnPictureCells.h"
#include "ViewControllers/Messages/MessageCellStyle.h"
#include "ViewControllers/Messages/MessageQuestionCells.h"
#include "ViewControllers/Messages/MessagerViewController.h"
#include "ViewControllers/Messages/SendQuestionTableViewCell.h"
#include "ViewControllers/Messages/ZDMsgCellUtil.h"

using platform::View;

namespace {

// Screens up to 320 points wide count as narrow, and their time labels use 11-point type instead
// of 13.
constexpr double kNarrowScreen = 320;
constexpr qint64 kShownEarlier = 5;  // the time labels show a send 5 seconds early

// A cell by reuse identifier, its class registered for it on first use.
template <typename Cell>
std::shared_ptr<Cell> reusedCell(platform::TableView& table, const QString& identifier) {
    if (auto cell = table.dequeueReusableCell<Cell>(identifier)) {
        return cell;
    }
    table.registerCell(identifier, [](const QString& id) { return View::make<Cell>(id); });
    return table.dequeueReusableCell<Cell>(identifier);
}

// A null label is skipped. The time drawn is kShownEarlier seconds before created_at: a message
// created at 1000 is shown as 995.
void showTime(platform::Label* label, const ModeMessagesUserDialogue& message) {
    if (!label) {
        return;
    }
    const bool wide = platform::DeviceInfo::screenSize().width() > kNarrowScreen;
    label->setFont(platform::Font::systemFont(wide ? 13 : 11));
    label->setText(NSDateDefaultFormat::appIncomeDateFormat(
        QDateTime::fromSecsSinceEpoch(message.created_at - kShownEarlier)));
}

// True only when an owner exists and has sex 0. Without an owner, every text that depends on it
// takes the other variant.
bool memberIsWoman() {
    const ModeUser* owner = UsersManager::share().getUserOwner();
    return owner && owner->sex == 0;
}

}  // namespace

// Chooses one of three cells from the row's matchAction, and returns null for Unknown. Each case
// reuses its cell and refills the time label.
std::shared_ptr<platform::TableViewCell> MessagerViewController::questionRow(
    platform::TableView& table, const platform::IndexPath& path) {
    const MessageRecord& message = rows_.at(path.row);
    switch (message->matchAction()) {
        case MatchAction::ShowMatchScore: {
            // Cells are reused under one nib identifier, so every fill must set the tag, the text
            // and the time again.
            auto cell = reusedCell<MessageUserQuestionCell>(
                table, QLatin1String(MessageUserQuestionCell::kNibName));
            // The score picture opens the match score of the row in its tag.
            tapRowPicture(*cell->_revuverScoreImg, path.row,
                          [this](const MessageRecord& row) { onTapTransferShowUserScore(row); });
            cell->_textLabel->setText(message->content);
            showTime(cell->_lable_date.get(), *message);
            return cell;
        }
        case MatchAction::AnswerQuestion: {
            // The identifier comes from reuseIdentifierForRow with the row index.
            auto cell = reusedCell<MessageUserQuestionCell_I>(
                table, MessageUserQuestionCell_I::reuseIdentifierForRow(path.row));
            cell->dialogue = message;
            showTime(cell->_lable_date.get(), *message);
            // The block holds the record weakly, so a stored block does not keep it alive; if the
            // record has been dropped, the tap does nothing.
            const std::weak_ptr<ModeMessagesUserDialogue> tapped = message;
            cell->watchYFUserQuesBlock = platform::boundTo(this, [this, tapped](platform::View*) {
                if (const MessageRecord row = tapped.lock()) {
                    onTapTransferAnswerUserQuestion(row);
                }
            });
            cell->answerQuesTipLabel->setText(memberIsWoman() ? QStringLiteral("回答他的问题")
                                                              : QStringLiteral("回答她的问题"));
            return cell;
        }
        case MatchAction::WaitAnswer: {
            auto cell = reusedCell<MessagesUserQuestionCell_II>(
                table, MessagesUserQuestionCell_II::reuseIdentifierForRow(path.row));
            cell->isMySelf = message->is_self;
            cell->_textLabel->setText(memberIsWoman() ? QStringLiteral("等待他回答我的真心话")
                                                      : QStringLiteral("等待她回答我的真心话"));
            cell->setFriendNickname(partner_.nickname);
            showTime(cell->_lable_date.get(), *message);
            return cell;
        }
        case MatchAction::Unknown:
            break;
    }
    return nullptr;
}

// The tag holds the row index, and the tap reads rows_ at that index when it happens, so a reused
// view opens the row it currently shows. The recogniser is added only on the first call for a
// view. Later calls only update the tag and interaction, and the action given first stays.
void MessagerViewController::tapRowPicture(platform::ImageView& picture, int row,
                                           std::function<void(const MessageRecord&)> action) {
    picture.setTag(row);  // the row the tap opens
    picture.setUserInteractionEnabled(true);
    if (!picture.gestureRecognizers().empty()) {
        return;  // a reused cell keeps its recogniser
    }
    // The closure holds its own view weakly, so the recogniser does not keep the view alive.
    std::weak_ptr<View> weakPicture = picture.shared_from_this();
    picture.addGestureRecognizer(platform::TapGestureRecognizer::make(platform::boundTo(
        this, [this, weakPicture, action = std::move(action)](platform::GestureRecognizer&) {
            const auto shown = weakPicture.lock();
            // The tag is checked against the current rows_ size, because rows can have gone since
            // the cell was filled.
            if (shown && shown->tag() >= 0 && shown->tag() < rows_.size()) {
                action(rows_.at(shown->tag()));
            }
        })));
}

// The tap recogniser on the send-question image is added once per cell, while the text is set
// again on each fill.
std::shared_ptr<platform::TableViewCell> MessagerViewController::getSendTipsCell(
    platform::TableView& table, const platform::IndexPath&) {
    auto tip = reusedCell<SendQuestionTableViewCell>(
        table, QLatin1String(SendQuestionTableViewCell::kNibName));
    if (tip->_imageSendQuestion->gestureRecognizers().empty()) {
        tip->_imageSendQuestion->setUserInteractionEnabled(true);
        tip->_imageSendQuestion->addGestureRecognizer(platform::TapGestureRecognizer::make(
            platform::boundTo(this, [this](platform::GestureRecognizer&) { sendQuestion(); })));
    }
    tip->_textLabel->setText(memberIsWoman() ? QStringLiteral("邀请他回答我关心的问题")
                                             : QStringLiteral("邀请她回答我关心的问题"));
    return tip;
}

// Own pictures (is_self 1) use the right-hand cell with the member's avatar; all others use the
// left-hand cell with the partner's avatar. In both cases the picture opens the burn viewer for
// its row.
std::shared_ptr<platform::TableViewCell> MessagerViewController::burnPictureRow(
    platform::TableView& table, const platform::IndexPath& path) {
    const MessageRecord& message = rows_.at(path.row);
    const auto openViewer = [this, row = path.row](platform::ImageView& picture) {
        tapRowPicture(picture, row,
                      [this](const MessageRecord& tapped) { ontapImage_burn(tapped); });
    };
    if (message->is_self == 1) {
        auto cell = reusedCell<Image_burnRight>(table, QLatin1String(Image_burnRight::kNibName));
        showTime(cell->timeLabel.get(), *message);
        MessageCellStyle::loadAvatar(*cell->_imageAvaterSelf, cell->avatarLoad,
                                     UsersManager::share().getAvatar());
        openViewer(*cell->_imagePic_burn);
        return cell;
    }
    auto cell = reusedCell<Image_burnCellLeft>(table, QLatin1String(Image_burnCellLeft::kNibName));
    showTime(cell->timeLabel.get(), *message);
    MessageCellStyle::loadAvatar(*cell->_imageAvaterOther, cell->avatarLoad, partner_.avatar);
    openViewer(*cell->_imagePic_burn);
    return cell;
}

// Burn pictures are handled first. Question cells go to own rows only when their type is Match,
// and to the partner's rows whenever their matchAction is known. Every other row goes to
// ZDMsgCellUtil.
std::shared_ptr<platform::TableViewCell> MessagerViewController::ownRow(
    platform::TableView& table, const platform::IndexPath& path) {
    const MessageRecord& message = rows_.at(path.row);
    if (message->type() == MessageContentType::ImageBurn) {
        return burnPictureRow(table, path);
    }
    const bool questionOwn = message->is_self == 1 && message->type() == MessageContentType::Match;
    const bool questionOther =
        message->is_self != 1 && message->matchAction() != MatchAction::Unknown;
    if (questionOwn || questionOther) {
        return questionRow(table, path);
    }
    return ZDMsgCellUtil::sharedInstance().tableView(table, message, partner_, isBurn_);
}

// Debounces taps: each tap cancels the pending one and schedules again after kQuestionTapDelay, so
// a quick series of taps opens only the last row tapped. pendingAnswerTap_ is 0 when nothing is
// pending.
void MessagerViewController::onTapTransferAnswerUserQuestion(const MessageRecord& message) {
    auto& queue = platform::MainQueue::instance();
    if (pendingAnswerTap_ != 0) {
        queue.cancel(pendingAnswerTap_);
    }
    const std::weak_ptr<ModeMessagesUserDialogue> tapped = message;
    pendingAnswerTap_ = queue.postAfter(kQuestionTapDelay, platform::boundTo(this, [this, tapped] {
                                            pendingAnswerTap_ = 0;
                                            if (const MessageRecord row = tapped.lock()) {
                                                onTapTransferAnswerUserQuestioning(row);
                                            }
                                        }));
}

// isPush_ is a gate shared with the score handler: once one exchange is opening, further taps from
// either are ignored until showExchange restores it on failure.
void MessagerViewController::onTapTransferAnswerUserQuestioning(const MessageRecord& message) {
    if (!isPush_) {
        return;
    }
    isPush_ = false;
    UsageStatsManager::share().onTapuserYfAnswerQuestion();
    showExchange(message->qid, false);
}

void MessagerViewController::onTapTransferShowUserScore(const MessageRecord& message) {
    if (!isPush_) {
        return;
    }
    isPush_ = false;
    UsageStatsManager::share().onTapuserYFMatch();
    showExchange(message->qid, true);
}

// Fetches the exchange for qid. A failure re-enables taps. On success, isPush_ is not reset here;
// the match-score screen opens when score is set, and otherwise the answer goes to openExchanges.
void MessagerViewController::showExchange(const QString& qid, bool score) {
    Parameters parameters;
    parameters.insert(QStringLiteral("uid"), partner_.uid);
    parameters.insert(QStringLiteral("qid"), qid);
    HttpClientUtil::getMatch_questions_show(
        parameters, platform::boundTo(this, [this, qid, score](std::optional<ModeYFShow> answer,
                                                               std::optional<ApiError> error) {
            if (error || !answer) {
                isPush_ = true;  // the member may tap again
                return;
            }
            if (score) {
                AppManager::share().transferFateIndex(navigationController(), *answer);
                return;
            }
            openExchanges(*answer, qid);
        }));
}

// Asks yf::openingForAnswerRow about each exchange for the current member. Several exchanges can
// each push a screen. A missing user becomes a default ModeYFUser.
void MessagerViewController::openExchanges(const ModeYFShow& answer, const QString& qid) {
    const QString member = UsersManager::share().getUid();
    const ModeYFUser user = answer.user.value_or(ModeYFUser{});
    for (const ModeYFRevuver& exchange : answer.yuanfens) {
        switch (yf::openingForAnswerRow(exchange, member)) {
            case yf::Opening::Score:
                AppManager::share().transferFateIndex(navigationController(), answer);
                break;
            case yf::Opening::Answering:
                AppManager::share().transferAnswerQuestions(
                    navigationController(), exchange.questions, qid, partner_.uid, user);
                break;
            case yf::Opening::Nothing:
                break;
        }
    }
}

// The key is written before the window is looked up, so if there is no key window the guide is not
// shown on later visits either. The image is 140×70, placed 187 points from the right edge and 120
// from the bottom of the screen.
void MessagerViewController::showGuideOnce() {
    auto& defaults = platform::UserDefaults::standard();
    if (defaults.contains(QLatin1String(kGuideKey))) {
        return;
    }
    defaults.setString(QLatin1String(kGuideKey), QLatin1String(kGuideKey));
    platform::KeyWindow* window = platform::KeyWindow::current();
    if (!window) {
        return;
    }
    const QRectF screen = screenBounds();
    guideImage_ = View::make<platform::ImageView>(
        QRectF(screen.width() - 187, screen.height() - 120, 140, 70));
    guideImage_->setImage(platform::Image::named(QStringLiteral("JF_guide1")));
    window->overlayView().addSubview(guideImage_);
}

// Does nothing once the guide is gone. Otherwise it moves the guide to 135 points from the right
// edge, 125 wide, and swaps the picture.
void MessagerViewController::burnModeAccepted() {
    if (!guideImage_) {
        return;
    }
    const QRectF screen = screenBounds();
    guideImage_->setFrame(QRectF(screen.width() - 135, screen.height() - 120, 125, 70));
    guideImage_->setImage(platform::Image::named(QStringLiteral("JF_guide2")));
}

// Takes the guide off screen. drop also releases it, after which burnModeAccepted does nothing;
// without drop, the view is kept and can still be changed.
void MessagerViewController::removeGuide(bool drop) {
    if (guideImage_) {
        guideImage_->removeFromSuperview();
    }
    if (drop) {
        guideImage_.reset();
    }
}
