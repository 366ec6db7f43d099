// The long-press menu of a conversation row: "拷贝" for texts, "删除" for
// texts, pictures and voices. A delete the server accepted takes off the row
// showing that message (by chat_id), whichever page brought its record.
#include "Network/HttpClientUtil.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Input/LongPressGestureRecognizer.h"
#include "Platform/Screens/MenuController.h"
#include "Platform/Services/Pasteboard.h"
#include "Platform/Views/ImageView.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Messages/MessagerViewController.h"
#include "ViewControllers/Messages/ZDAudioMsgCell.h"
#include "ViewControllers/Messages/ZDPicMsgCell.h"
#include "ViewControllers/Messages/ZDTextMsgCell.h"

namespace {

// Returns the bubble background of the three message cell kinds. Any other cell gives null, and
// handleLongPress then shows no menu.
platform::View* bubbleOf(platform::TableViewCell* cell) {
    if (auto* text = dynamic_cast<ZDTextMsgCell*>(cell)) {
        return &text->picBackImageView();
    }
    if (auto* picture = dynamic_cast<ZDPicMsgCell*>(cell)) {
        return &picture->picBackImageView();
    }
    if (auto* voice = dynamic_cast<ZDAudioMsgCell*>(cell)) {
        return &voice->picBackImageView();
    }
    return nullptr;
}

}  // namespace

// The press lasts half a second, and only the Began state acts, so one press opens the menu once
// rather than again on each move or on release.
void MessagerViewController::addLongPress() {
    auto press = platform::LongPressGestureRecognizer::make(
        platform::boundTo(this, [this](platform::GestureRecognizer& recognizer) {
            if (recognizer.state() == platform::GestureRecognizer::State::Began) {
                handleLongPress(recognizer.locationInView(tableView_.get()));
            }
        }));
    press->setMinimumPressDuration(0.5);
    tableView_->addGestureRecognizer(press);
}

// Text rows get copy and delete, picture and voice rows get delete only, and every other type gets
// an empty list, which means no menu.
QStringList MessagerViewController::menuTitles(const ModeMessagesUserDialogue& message) {
    switch (message.type()) {
        case MessageContentType::Text:
            return {QStringLiteral("拷贝"), QStringLiteral("删除")};
        case MessageContentType::Image:
        case MessageContentType::Sound:
            return {QStringLiteral("删除")};
        default:
            return {};
    }
}

// Ignores a point that hits no row, and an index outside rows_.
void MessagerViewController::handleLongPress(const QPointF& point) {
    const auto path = tableView_->indexPathForRowAtPoint(point);
    if (rows_.isEmpty() || !path || path->row < 0 || path->row >= rows_.size()) {
        return;
    }
    const MessageRecord message = rows_.at(path->row);
    const QStringList titles = menuTitles(*message);
    platform::View* bubble = bubbleOf(tableView_->cellForRow(*path));
    if (titles.isEmpty() || !bubble) {
        return;
    }
    // Held weakly and locked when an item is chosen, so a row dropped while the menu is open makes
    // the action do nothing.
    longPressRow_ = message;
    std::vector<platform::MenuItem> items;
    for (const QString& title : titles) {
        // The action is chosen by comparing the title with the same literal that menuTitles
        // returns; a title change has to be made in both places.
        const bool copy = title == QLatin1String("拷贝");
        items.push_back({title, platform::boundTo(this, [this, copy] {
                             copy ? copyMenuAction() : deleteMenuAction();
                         })});
    }
    auto& menu = platform::MenuController::shared();
    menu.setMenuItems(std::move(items));
    menu.showMenu(*bubble, bubble->bounds());
}

void MessagerViewController::copyMenuAction() {
    // Copies the row's text content. The held row is cleared whether or not it still existed.
    if (const MessageRecord row = longPressRow_.lock()) {
        platform::Pasteboard::general().setString(row->content);
    }
    longPressRow_.reset();
}

// Refuses while the voice is playing, and before the row has a chat_id (a send not yet accepted),
// with a notice that depends on the type; both refusals keep longPressRow_. Otherwise the delete
// is keyed by chat_id and sent under a write ticket from pages_.
void MessagerViewController::deleteMenuAction() {
    const MessageRecord row = longPressRow_.lock();
    if (!row) {
        return;
    }
    if (row->audioIsPlay) {
        Show::showSuccessNotificationTop(this, QStringLiteral("语音正在播放，请稍后再删除"));
        return;
    }
    if (!row->hasChatId()) {
        const MessageContentType type = row->type();
        Show::showSuccessNotificationTop(
            this,
            type == MessageContentType::Image ? QStringLiteral("请等图片发送成功后，再进行删除")
            : type == MessageContentType::Sound ? QStringLiteral("请等语音发送成功后，再进行删除")
                                                : QStringLiteral("请等消息发送成功后，再进行删除"));
        return;
    }
    longPressRow_.reset();
    Parameters parameters;
    parameters.insert(QStringLiteral("uid"), partner_.uid);
    parameters.insert(QStringLiteral("chat_id"), row->chat_id);
    const auto write = pages_.write();
    HttpClientUtil::deleteChatMessage(
        write, parameters,
        platform::boundTo(this, [this, write, chatId = row->chat_id](
                                    std::optional<ModeBase> answer, std::optional<ApiError> error) {
            // Counts as accepted only with no transport error, an answer, and error 0.
            // deletionAnswered receives the outcome either way, so the write ticket is always
            // settled.
            const bool accepted = !error && answer && answer->error == 0;
            deletionAnswered(write, chatId, accepted);
            if (!accepted) {
                Show::showSuccessNotificationTop(this, answer && !answer->error_reason.isEmpty()
                                                           ? answer->error_reason
                                                           : QStringLiteral("删除失败"));
                return;
            }
            // A page may have replaced the records meanwhile: the row to take
            // off is the one showing this message now.
            QList<MessageRecord> shown;
            // Collects every row with this chat_id, not just the first, so a message held twice is
            // taken off entirely.
            for (const MessageRecord& message : rows_) {
                if (message->chat_id == chatId) {
                    shown.append(message);
                }
            }
            removeMessages(shown);
        }));
}
