#pragma once

#include <QList>

#include "App/RouteTargets.h"
#include "Models/Profiles/ModeFollower.h"
#include "Util/HeldRecords.h"
#include "Util/NewestLoad.h"
#include "ViewControllers/Tab5/MemberListScreen.h"

struct ModeFollowManager;

// The members who follow the signed-in member ("关注您的"): the server's
// first 200, fetched again whole on each load and replacing the rows. The
// page counter only decides when the end of the list says "没有数据了"; it
// moves only when a list arrived. Made from the nib "FollowersMe"; the router
// sets the follower count, which the list does not show.
class FollowersMe : public MemberListScreen, public FollowersMeRouteTarget {
  public:
    static constexpr const char* kNibName = "FollowersMe";

    [[gnu::cold]] static void registerNib();

    void set_followers_num(int count) override { followersNum_ = count; }
    int followers_num() const { return followersNum_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const QList<ModeFollower>& tableViewData() const { return tableViewData_; }

  protected:
    int rowCount() const override { return int(tableViewData_.size()); }
    Row rowAt(int index) const override;
    BrowseMember profileItem(int index) override;
    void loadData() override;

  private:
    void replaceRows(int page, const ModeFollowManager& answer);

    QList<ModeFollower> tableViewData_;
    int followersNum_ = 0;
    NewestLoad<held::FollowersOfMe> loads_;  // one list on its way at a time
};
