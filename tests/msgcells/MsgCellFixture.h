/*
 * Supplies what the message-cell tests share. FakeHost stands in for the conversation screen and
 * counts what the cells ask of it. makeMessage builds message records, and MsgCellFixture wires a
 * ZDMsgCellUtil over a media engine with fake audio players on the virtual clock. RowsTable feeds
 * a table view as the screen will. SetUp must build media_ before util_, which keeps a reference
 * to it, and TearDown frees them in the reverse order.
 */
#pragma once

#include <gtest/gtest.h>

#include <QList>

#include <memory>
#include <vector>

#include "Models/Messages/ModeMessagesUser.h"
#include "Models/ModeBase.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Services/FakeAudioInput.h"
#include "Platform/Services/FakeAudioPlayer.h"
#include "Session/UsersManager.h"
#include "Session/ZDChatManagerMedia.h"
#include "TestSupport.h"
#include "Util/PageCursor.h"
#include "ViewControllers/Messages/MessageCellHost.h"
#include "ViewControllers/Messages/MessageCellStyle.h"
#include "ViewControllers/Messages/ZDMsgCellUtil.h"

namespace msgcells_test {

// The conversation screen as the cells see it: a row list, counted reloads
// and fetches.
class FakeHost : public MessageCellHost {
  public:
    // Returns the list itself, so cells that change rows change what the test sees.
    QList<MessageRecord>& tableViewData() override { return rows; }
    void reloadTable() override { ++reloads; }
    // Counts the reload and keeps every message passed, in call order, across calls.
    void reloadMessages(const QList<MessageRecord>& messages) override {
        ++reloads;
        reloaded += messages;
    }
    void removeMessages(const QList<MessageRecord>& messages) override {
        // Removes every row that equals any listed message, duplicates included.
        rows.removeIf([&](const MessageRecord& row) { return messages.contains(row); });
    }
    void getChatMessages() override { ++fetches; }
    // Sends the deletion in the order of the conversation's pages, as the
    // screen does.
    void deleteMessage(const QString& chatId, std::function<void(bool)> done) override {
        // The request names the partner and the chat to delete.
        Parameters parameters{{QStringLiteral("uid"), partner},
                              {QStringLiteral("chat_id"), chatId}};
        // The write is taken from the cursor before the request, and the answer settles that same
        // write.
        const auto write = pages->write();
        HttpClientUtil::deleteChatMessage(
            write, parameters,
            [pages = pages, write, done = std::move(done)](std::optional<ModeBase> record,
                                                           const std::optional<ApiError>&) {
                // Only a record with error 0 counts as accepted. A missing record or any other
                // error marks the write failed.
                const bool accepted = record && record->error == 0;
                if (accepted) {
                    pages->writeAccepted(write, {});
                } else {
                    pages->writeFailed(write);
                }
                // The completion is optional and gets the same accepted flag.
                if (done) {
                    done(accepted);
                }
            });
    }
    platform::ViewController* hostScreen() override { return screen.get(); }
    QString partnerUid() const override { return partner; }

    QList<MessageRecord> rows;
    QList<MessageRecord> reloaded;  // by reloadMessages, in order
    QString partner = QStringLiteral("77");
    int reloads = 0;
    int fetches = 0;
    // Each host owns its own screen controller, which hostScreen returns.
    std::shared_ptr<platform::ViewController> screen = std::make_shared<platform::ViewController>();
    // Orders deletions by page, as deleteMessage's writes require.
    std::shared_ptr<PageCursor<ModeMessagesUser, held::Conversation>> pages =
        std::make_shared<PageCursor<ModeMessagesUser, held::Conversation>>();
};

// Defaults give a received message (isSelf 0) with a short text.
inline MessageRecord makeMessage(const QString& type, const QString& chatId, int isSelf = 0,
                                 const QString& content = QStringLiteral("你好")) {
    auto m = std::make_shared<ModeMessagesUserDialogue>();
    m->content_type = type;
    m->chat_id = chatId;
    m->is_self = isSelf;
    m->content = content;
    m->created_at = 1456660800;  // 2016-02-28 12:00 UTC
    return m;
}

// A util over a voice engine with fake players, a host and the partner
// "77", against the stand-in service, on the virtual clock.
class MsgCellFixture : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        platform::MainQueue::instance().useVirtualTime();
        platform::DeviceInfo::setScreenSize(QSize(320, 568));
        // Each time the engine needs a player, a new fake is added to players_. It refuses files
        // ending in .bad, so tests can inspect every player made.
        media_ = std::make_unique<ZDChatManagerMedia>(
            testing_support::documentsDir(), std::make_shared<platform::FakeAudioInput>(), [this] {
                players_.push_back(std::make_shared<platform::FakeAudioPlayer>());
                players_.back()->setUnplayableSuffix(QStringLiteral(".bad"));
                return players_.back();
            });
        // The util holds the media engine by reference, which fixes the teardown order.
        util_ = std::make_unique<ZDMsgCellUtil>(*media_);
        host_ = std::make_shared<FakeHost>();
        util_->setHost(host_);
        ModeMessageUser partner;
        partner.uid = QStringLiteral("77");
        partner.nickname = QStringLiteral("小雨");
        // The global chatter is set to the same uid and nickname the host and tests use.
        UsersManager::share().set_userChatter(partner);
        // Deletions are accepted by default, so FakeHost::deleteMessage reports success unless a
        // test answers otherwise.
        service().answer(QStringLiteral("POST"), QStringLiteral("/api/messages/delete_chat"),
                         standin::Reply::json(R"({"error":0})"));
    }

    void TearDown() override {
        util_.reset();
        media_.reset();
        ServiceTest::TearDown();
    }

    // Lets the main queue and the network run until `done`.
    static bool settle(const std::function<bool()>& done) {
        // Each poll first runs the main-queue work that is due, then checks the condition. The
        // result is whether waitUntil saw it become true.
        return testing_support::waitUntil([&] {
            platform::MainQueue::instance().runDue();
            return done();
        });
    }
    // Lets queued work and answers in flight finish.
    static void drain() { EXPECT_TRUE(testing_support::letAnswersArrive(150)); }

    std::unique_ptr<ZDChatManagerMedia> media_;
    std::vector<std::shared_ptr<platform::FakeAudioPlayer>> players_;
    std::unique_ptr<ZDMsgCellUtil> util_;
    std::shared_ptr<FakeHost> host_;
};

}  // namespace msgcells_test

#include "Platform/Views/Label.h"
#include "Platform/Views/TableView.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"
#include "ViewControllers/Messages/MessageBurnPictureCells.h"
#include "ViewControllers/Messages/MessageQuestionCells.h"

namespace msgcells_test {

// A table of message rows as the conversation screen will show them: the
// factory's rows, plus the burn-picture and question rows the screen makes.
class RowsTable : public platform::TableViewDataSource, public platform::TableViewDelegate {
  public:
    // Holds the util and host by reference, so both must outlive the table's use of it. The
    // partner is copied.
    RowsTable(ZDMsgCellUtil& util, FakeHost& host, ModeMessageUser partner)
        : util_(util), host_(host), partner_(std::move(partner)) {}

    int numberOfRows(platform::TableView&, int) override {
        return static_cast<int>(host_.rows.size());
    }
    // Burn pictures use Image_burnRight's height on both sides, and match rows use the height of
    // their question cell. Anything else, including an unknown action, is measured by the util.
    double heightForRow(platform::TableView&, const platform::IndexPath& path) override {
        const ModeMessagesUserDialogue& m = *host_.rows.at(path.row);
        if (m.type() == MessageContentType::ImageBurn) {
            return Image_burnRight::kRowHeight;
        }
        if (m.type() == MessageContentType::Match) {
            switch (m.matchAction()) {
                case MatchAction::ShowMatchScore:
                    return MessageUserQuestionCell::kRowHeight;
                case MatchAction::AnswerQuestion:
                    return MessageUserQuestionCell_I::kRowHeight;
                case MatchAction::WaitAnswer:
                    return MessagesUserQuestionCell_II::kRowHeight;
                case MatchAction::Unknown:
                    break;
            }
        }
        return util_.cellHeightForMsg(m, false);
    }
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        const platform::IndexPath& path) override {
        // Rows the screen builds itself come first, then the util's cells, then a blank cell, so
        // the table always gets a cell.
        const MessageRecord& m = host_.rows.at(path.row);
        if (auto cell = screenCell(m)) {
            return cell;
        }
        if (auto cell = util_.tableView(table, m, partner_, false)) {
            return cell;
        }
        return std::make_shared<platform::TableViewCell>();
    }

  private:
    // Own burn pictures get the right-side cell and received ones the left. Both get the message
    // time and the time font. Non-match rows return null so the util handles them.
    std::shared_ptr<platform::TableViewCell> screenCell(const MessageRecord& m) {
        if (m->type() == MessageContentType::ImageBurn) {
            if (m->is_self != 0) {
                auto cell = platform::View::make<Image_burnRight>();
                cell->timeLabel->setText(MessageCellStyle::timeText(*m));
                cell->timeLabel->setFont(MessageCellStyle::timeFont());
                return cell;
            }
            auto cell = platform::View::make<Image_burnCellLeft>();
            cell->timeLabel->setText(MessageCellStyle::timeText(*m));
            cell->timeLabel->setFont(MessageCellStyle::timeFont());
            return cell;
        }
        if (m->type() != MessageContentType::Match) {
            return nullptr;
        }
        // Each action gets its question cell with fixed or content text and the time. Unknown
        // actions return null so the util handles them.
        switch (m->matchAction()) {
            case MatchAction::ShowMatchScore: {
                auto cell = platform::View::make<MessageUserQuestionCell>();
                cell->_textLabel->setText(m->content);
                cell->_lable_date->setText(MessageCellStyle::timeText(*m));
                return cell;
            }
            case MatchAction::AnswerQuestion: {
                auto cell = platform::View::make<MessageUserQuestionCell_I>();
                cell->answerQuesTipLabel->setText(QStringLiteral("回答她的问题"));
                cell->_lable_date->setText(MessageCellStyle::timeText(*m));
                return cell;
            }
            case MatchAction::WaitAnswer: {
                auto cell = platform::View::make<MessagesUserQuestionCell_II>();
                cell->_textLabel->setText(QStringLiteral("等待她回答我的真心话"));
                cell->setFriendNickname(partner_.nickname);
                cell->_lable_date->setText(MessageCellStyle::timeText(*m));
                return cell;
            }
            case MatchAction::Unknown:
                break;
        }
        return nullptr;
    }

    ZDMsgCellUtil& util_;
    FakeHost& host_;
    ModeMessageUser partner_;
};

}  // namespace msgcells_test
