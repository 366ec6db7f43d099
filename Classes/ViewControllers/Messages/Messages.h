#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "Models/ModeMessageUser.h"
#include "Models/Profiles/ModeFollowManager.h"
#include "Models/Profiles/ModeFollower.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"
#include "Util/AppendNew.h"
#include "Util/HeldRecords.h"
#include "Util/PageCursor.h"

class ProgressOverlay;
class UserDetailBottomView;
struct ModeBase;

namespace platform {
class Label;
class SegmentedControl;
class TableView;
class View;
}  // namespace platform

// The root screen of the conversations tab ("私信"): a two-segment list of
// the member's conversations (segment 0) and of the members the member
// follows (segment 1, headed by a row counting the member's followers).
// The first page of the shown list is fetched each time the screen comes on
// screen, on a pull and on a segment switch; scrolling to the end appends
// the next page. A tap opens the conversation (the assistant's own dialogue
// for uid "0"), the profile or the followers list; a swipe deletes a
// conversation or unfollows, and the row goes only once the server accepted.
// Once a calendar day, while notifications are off, an overlay asks the
// member to turn them on.
//
// Every answer is bound to the screen and carries the request it belongs
// to, and the list's PageCursor orders them with the deletes: an answer for
// a list that is no longer shown is dropped without a new request; a first
// page that came is held while a newer one is on its way and shown if every
// newer one fails. A page asked before an accepted delete comes without the
// deleted row, whenever it is taken. The page counter moves only when its
// page arrived, so a failed or dropped next page is asked again; a segment
// switch starts it again with the emptied rows. A next page adds only
// members not listed yet. Every answer, failed or dropped, ends its own
// loading box or the load-more spinner. Main thread only.
class Messages : public platform::ViewController,
                 public platform::TableViewDataSource,
                 public platform::TableViewDelegate {
  public:
    static constexpr const char* kStoryboard = "YFMain";
    static constexpr const char* kScene = "Messages";
    static constexpr const char* kNotificationDateKey = "notificationDate";
    static constexpr int kConversations = 0;
    static constexpr int kFollows = 1;

    using Row = std::variant<ModeMessageUser, ModeFollower>;
    using Rows = std::vector<Row>;

    [[gnu::cold]] static void registerScene();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // First pages.
    void getMessages();
    void getFollowers();
    // The pull and the end of the list.
    void insertRowAtTop();
    void insertRowAtBottom();
    // The segment control's value-changed action.
    void segmentAction();

    // Taps on a conversation row, a follow row and a greet button.
    void onTapMessagers(int row);
    void onTapFollow(int row);
    void handleRing(int row);

    // TableViewDataSource / TableViewDelegate.
    int numberOfRows(platform::TableView&, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        const platform::IndexPath& path) override;
    double heightForRow(platform::TableView&, const platform::IndexPath& path) override;
    void didSelectRow(platform::TableView& table, const platform::IndexPath& path) override;
    bool canEditRow(platform::TableView&, const platform::IndexPath& path) override;
    void commitDeleteRow(platform::TableView& table, const platform::IndexPath& path) override;

    platform::TableView* tableView() const { return tableView_.get(); }
    platform::SegmentedControl* segmentedControl() const { return segmentedControl_.get(); }
    platform::View* underLine() const { return underLine_.get(); }
    platform::Label* labelMessage() const { return labelMessage_.get(); }
    platform::Label* labelFollow() const { return labelFollow_.get(); }
    UserDetailBottomView* detailBottomView() const { return detailBottomView_.get(); }
    const std::vector<Row>& rows() const { return tableViewData_; }
    int index() const { return index_; }
    int currentPage() const { return pages_.page(); }
    int totalPages() const { return pages_.totalPages(); }

  private:
    void buildHeader(platform::View& root);
    void showNotificationOverlayOncePerDay();
    void closeOverlay();
    // A new loading box over the list; the request that showed it hides it
    // when its answer comes, used or dropped, and no other request does.
    [[nodiscard]] std::shared_ptr<ProgressOverlay> showProgress();
    // A next page came (its page count) or failed (none).
    void nextPageArrived(const PageTicket& ticket, std::optional<int> totalPages, Rows rows);
    void appendRows(Rows rows);
    void endLoadingMore();
    void followLook();
    // The delete `write` of the row of `uid` was answered (none: a transport
    // failure): the row goes once the server accepted it.
    template <typename Record>
    void deleteAnswered(const Write<Record>& write, const QString& uid, int segment,
                        const std::optional<ModeBase>& answer);
    // Takes the row of `uid` (a conversation, or a member followed) out of
    // `rows`; whether there was one.
    static bool dropRowOf(Rows& rows, const QString& uid);

    std::shared_ptr<platform::TableView> tableView_;
    std::shared_ptr<platform::SegmentedControl> segmentedControl_;
    std::shared_ptr<platform::View> underLine_;
    std::shared_ptr<platform::Label> labelMessage_;
    std::shared_ptr<platform::Label> labelFollow_;
    std::shared_ptr<UserDetailBottomView> detailBottomView_;
    std::vector<Row> tableViewData_;
    std::optional<ModeFollowManager> followManager_;
    int index_ = kConversations;
    // The page counter of the rows shown and the order of their answers and
    // deletes.
    PageCursor<Rows, held::ConversationList, held::FollowList> pages_;
};
