// The conversation's message rows in a table, as the conversation screen
// shows them: texts (emoji, a mention and a topic, burn texts closed and
// counting), voices (a burn voice playing), pictures, gifts, burn pictures
// and the question rows.
#include <QPainter>

#include "Core/AppConfig.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TableView.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"
#include "Session/UsersManager.h"
#include "Shots.h"
#include "ViewControllers/Messages/MessageBurnPictureCells.h"
#include "ViewControllers/Messages/MessageCellStyle.h"
#include "ViewControllers/Messages/MessageQuestionCells.h"
#include "ViewControllers/Messages/ZDMsgCellUtil.h"

using namespace platform;

namespace {

// own becomes is_self, and screenCell treats any nonzero value as the own side. created_at is 600
// s before the main queue's clock, so every row is ten minutes old.
MessageRecord message(const char* type, const QString& chatId, int own, const QString& content) {
    auto m = std::make_shared<ModeMessagesUserDialogue>();
    m->content_type = QString::fromLatin1(type);
    m->chat_id = chatId;
    m->is_self = own;
    m->content = content;
    m->created_at = MainQueue::instance().currentDateTime().toSecsSinceEpoch() - 600;
    return m;
}

// The sun is at 70% / 30% with a radius of 12% of the width, and the hill is centred below the
// bottom edge. For 300 x 200: sun at (210, 60) with r 36; hill centre (90, 220) with radii 270 x
// 80, top edge at y 140.
QImage photo(int w, int h, const QColor& sky) {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF5, 0xA6, 0x23));
    painter.drawEllipse(QPointF(w * 0.7, h * 0.3), w * 0.12, w * 0.12);
    painter.setBrush(QColor(0x4E, 0x8F, 0x3A));
    painter.drawEllipse(QPointF(w * 0.3, h * 1.1), w * 0.9, h * 0.4);
    return image;
}

// A conversation table over fixed rows, standing in for the conversation
// screen: it is the cells' host and builds the screen's own rows.
class MessageRowsScreen : public ViewController,
                          public MessageCellHost,
                          public TableViewDataSource,
                          public TableViewDelegate {
  public:
    // The partner's uid, nickname and avatar are fixed, and the nickname doubles as the title.
    explicit MessageRowsScreen(QList<MessageRecord> rows) : rows_(std::move(rows)) {
        partner_.uid = QStringLiteral("77");
        partner_.nickname = QStringLiteral("小雨");
        partner_.avatar = AppConfig::instance().apiBaseUrl() + QStringLiteral("/avatars/3.png");
        setTitle(partner_.nickname);
    }

    void viewDidLoad() override {
        // The table fills the view and stretches with it.
        table_ = View::make<TableView>(view()->bounds());
        table_->setSeparatorStyle(TableView::SeparatorStyle::None);
        table_->setBackgroundColor(QColor(0xF2, 0xF2, 0xF2));
        table_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        table_->setDataSource(this);
        table_->setDelegate(this);
        view()->addSubview(table_);
    }

    // Returns a reference to rows_, so the cell helper and the shots work on the same list. The
    // msgcells-text shot reads row 4 from it.
    QList<MessageRecord>& tableViewData() override { return rows_; }
    void reloadTable() override {
        // table_ is null until viewDidLoad, so an early reload does nothing.
        if (table_) {
            table_->reloadData();
        }
    }
    // Ignores which messages changed and reloads the whole table.
    void reloadMessages(const QList<MessageRecord>&) override { reloadTable(); }
    void removeMessages(const QList<MessageRecord>& messages) override {
        // Drops every row equal to any of the given records, then reloads.
        rows_.removeIf([&](const MessageRecord& row) { return messages.contains(row); });
        reloadTable();
    }
    void getChatMessages() override {}
    // The shots send nothing: a deletion is not taken.
    void deleteMessage(const QString&, std::function<void(bool)> done) override {
        // done may be empty; when it is set, it is told false.
        if (done) {
            done(false);
        }
    }
    ViewController* hostScreen() override { return this; }
    QString partnerUid() const override { return partner_.uid; }

    int numberOfRows(TableView&, int) override { return static_cast<int>(rows_.size()); }
    // Burn pictures use the own-side height for both sides. Match rows take their height from
    // their action. Every other row, including a Match row with an Unknown action, falls through
    // to ZDMsgCellUtil.
    double heightForRow(TableView&, const IndexPath& path) override {
        const ModeMessagesUserDialogue& m = *rows_.at(path.row);
        if (m.type() == MessageContentType::ImageBurn) {
            return Image_burnRight::kRowHeight;
        }
        switch (m.type() == MessageContentType::Match ? m.matchAction() : MatchAction::Unknown) {
            case MatchAction::ShowMatchScore:
                return MessageUserQuestionCell::kRowHeight;
            case MatchAction::AnswerQuestion:
                return MessageUserQuestionCell_I::kRowHeight;
            case MatchAction::WaitAnswer:
                return MessagesUserQuestionCell_II::kRowHeight;
            case MatchAction::Unknown:
                break;
        }
        return ZDMsgCellUtil::sharedInstance().cellHeightForMsg(m, false);
    }
    // The screen's own cells come first; otherwise ZDMsgCellUtil builds the row. A bare
    // TableViewCell stands in when neither gives one, so the table never gets null.
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& path) override {
        const MessageRecord& m = rows_.at(path.row);
        if (auto cell = screenCell(*m)) {
            // The cell is made transparent so the table's grey background shows behind it.
            cell->setBackgroundColor(Qt::transparent);
            return cell;
        }
        auto cell = ZDMsgCellUtil::sharedInstance().tableView(table, m, partner_, false);
        if (!cell) {
            cell = std::make_shared<TableViewCell>();
        }
        cell->setBackgroundColor(Qt::transparent);
        return cell;
    }

  private:
    // Builds the rows that the conversation screen makes itself: burn pictures and the three
    // question actions. Every other row gives null.
    std::shared_ptr<TableViewCell> screenCell(const ModeMessagesUserDialogue& m) {
        const QString time = MessageCellStyle::timeText(m);
        if (m.type() == MessageContentType::ImageBurn) {
            std::shared_ptr<Label> label;
            std::shared_ptr<TableViewCell> cell;
            // Both sides show the same default avatar.
            const Image avatar(UsersManager::share().getDefaultAvatar());
            if (m.is_self != 0) {
                auto own = View::make<Image_burnRight>();
                own->_imageAvaterSelf->setImage(avatar);
                label = own->timeLabel;
                cell = own;
            } else {
                auto other = View::make<Image_burnCellLeft>();
                other->_imageAvaterOther->setImage(avatar);
                label = other->timeLabel;
                cell = other;
            }
            // The same time font and text apply to whichever side was built.
            label->setFont(MessageCellStyle::timeFont());
            label->setText(time);
            return cell;
        }
        if (m.type() != MessageContentType::Match) {
            return nullptr;
        }
        switch (m.matchAction()) {
            case MatchAction::ShowMatchScore: {
                auto cell = View::make<MessageUserQuestionCell>();
                // Only the score row shows the message content. The other two question rows use
                // fixed texts.
                cell->_textLabel->setText(m.content);
                cell->_lable_date->setText(time);
                return cell;
            }
            case MatchAction::AnswerQuestion: {
                auto cell = View::make<MessageUserQuestionCell_I>();
                cell->answerQuesTipLabel->setText(QStringLiteral("回答她的问题"));
                cell->_lable_date->setText(time);
                return cell;
            }
            case MatchAction::WaitAnswer: {
                auto cell = View::make<MessagesUserQuestionCell_II>();
                cell->_textLabel->setText(QStringLiteral("等待她回答我的真心话"));
                // The waiting row also gets the partner's nickname.
                cell->setFriendNickname(partner_.nickname);
                cell->_lable_date->setText(time);
                return cell;
            }
            case MatchAction::Unknown:
                break;
        }
        return nullptr;
    }

    QList<MessageRecord> rows_;
    ModeMessageUser partner_;
    // Stays null until viewDidLoad.
    std::shared_ptr<TableView> table_;
};

void show(ScreenDriver& d, QList<MessageRecord> rows,
          const std::function<void(MessageRowsScreen&)>& then = {}) {
    // The screen is placed under the navigation controller with the same tinted bar as the other
    // shots.
    auto screen = std::make_shared<MessageRowsScreen>(std::move(rows));
    auto nav = std::make_shared<NavigationController>(screen);
    nav->navigationBar().setBarTintColor(QColor(223, 33, 79));
    nav->navigationBar().setTitleColor(Qt::white);
    // An aliasing shared_ptr that shares ownership of the screen while pointing at its
    // MessageCellHost part. It is set before setRoot, so cells built while the screen loads have
    // their host.
    ZDMsgCellUtil::sharedInstance().setHost(std::shared_ptr<MessageCellHost>(screen, screen.get()));
    d.setRoot(nav);
    // then runs after setRoot, on the screen that is now shown.
    if (then) {
        then(*screen);
    }
}

// Row order matters: index 4 is the own burn text (is_self 1), which the msgcells-text shot opens.
QList<MessageRecord> textRows() {
    return {message("text", QStringLiteral("shot-t1"), 0,
                    QStringLiteral("周末有空吗？[微笑] @小雨 一起去 #看电影# 吧")),
            message("text", QStringLiteral("shot-t2"), 1, QStringLiteral("好呀[色][色][憨笑]")),
            message("text", QStringLiteral("shot-t3"), 0,
                    QStringLiteral("那我们周六下午两点在电影院门口见，记得带上你说的那本书，"
                                   "看完电影再一起去吃火锅[调皮]")),
            message("text_burn", QStringLiteral("shot-b1"), 0, QStringLiteral("只给你看一次")),
            message("text_burn", QStringLiteral("shot-b2"), 1, QStringLiteral("悄悄告诉你[害羞]"))};
}

QList<MessageRecord> mediaRows() {
    // The voices last 7, 25 and 43 s. Only the own burn voice is marked playing, and the received
    // burn voice stays closed.
    auto voice = message("sound", QStringLiteral("shot-v1"), 0, QString());
    voice->duration = 7;
    auto burnVoice = message("sound_burn", QStringLiteral("shot-v2"), 1, QString());
    burnVoice->duration = 25;
    burnVoice->audioIsPlay = true;
    auto lockedVoice = message("sound_burn", QStringLiteral("shot-v3"), 0, QString());
    lockedVoice->duration = 43;
    auto wide = message("image", QStringLiteral("shot-p1"), 0, QString());
    // Thumbnails are drawn locally, one wide (300 x 200) and one tall (200 x 300).
    wide->thumbImage = photo(300, 200, QColor(0x6A, 0xB7, 0xE8));
    auto tall = message("image", QStringLiteral("shot-p2"), 1, QString());
    tall->thumbImage = photo(200, 300, QColor(0xF7, 0xD9, 0xB5));
    return {voice, burnVoice, lockedVoice, wide, tall};
}

QList<MessageRecord> giftRows() {
    // Both gifts use the same picture from the configured API base URL.
    const QString giftPicture =
        AppConfig::instance().apiBaseUrl() + QStringLiteral("/avatars/4.png");
    // The received gift has quantity 1 and is not unpacked. The own gift has quantity 3 and is
    // unpacked.
    auto closedGift = message("gift", QStringLiteral("shot-g1"), 0, giftPicture);
    closedGift->quantity = 1;
    auto givenGift = message("gift", QStringLiteral("shot-g2"), 1, giftPicture);
    givenGift->quantity = 3;
    givenGift->unpack = true;
    return {closedGift, givenGift};
}

QList<MessageRecord> questionRows() {
    // All three question rows are on the own side, one for each action string.
    auto score = message("yf_match", QStringLiteral("shot-q1"), 1,
                         QStringLiteral("你们的真心话匹配度是 86%"));
    score->action = QStringLiteral("show_match_score");
    auto invite = message("yf_match", QStringLiteral("shot-q2"), 1, QString());
    invite->action = QStringLiteral("answer_question");
    auto wait = message("yf_match", QStringLiteral("shot-q3"), 1, QString());
    wait->action = QStringLiteral("wait_answer");
    // Burn pictures come first, one received (0) and one own (1).
    return {message("image_burn", QStringLiteral("shot-i1"), 0, QString()),
            message("image_burn", QStringLiteral("shot-i2"), 1, QString()), score, invite, wait};
}

// Each entry pairs a shot name with the function that builds it.
const ShotRegistrar kShots{{
    {QStringLiteral("msgcells-text"),
     [](ScreenDriver& d) {
         show(d, textRows(), [](MessageRowsScreen& screen) {
             // The own burn text is open and counting; the received one is closed.
             ZDMsgCellUtil::sharedInstance().checkContentTapAction(screen.tableViewData().at(4));
         });
     }},
    {QStringLiteral("msgcells-media"), [](ScreenDriver& d) { show(d, mediaRows()); }},
    {QStringLiteral("msgcells-gifts"), [](ScreenDriver& d) { show(d, giftRows()); }},
    {QStringLiteral("msgcells-burn-pictures-and-questions"),
     [](ScreenDriver& d) { show(d, questionRows()); }},
}};

}  // namespace
