#pragma once

#include <QList>

#include "Models/Profiles/ModeVisitItem.h"
#include "Util/HeldRecords.h"
#include "Util/NewestLoad.h"
#include "ViewControllers/Tab5/MemberListScreen.h"

struct ModeVisit;

// The recent visitors ("最近访客"), 60 a page, each page appended when the
// member scrolls to the end. A page counts as asked only once it arrived, so
// a failed page is asked again. Made from the nib "UserCenterVisit".
class UserCenterVisit : public MemberListScreen {
  public:
    static constexpr const char* kNibName = "UserCenterVisit";
    static constexpr int kPerPage = 60;

    [[gnu::cold]] static void registerNib();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const QList<ModeVisitItem>& tableViewData() const { return tableViewData_; }

  protected:
    int rowCount() const override { return int(tableViewData_.size()); }
    Row rowAt(int index) const override;
    BrowseMember profileItem(int index) override;
    void loadData() override;

  private:
    void appendPage(int page, const ModeVisit& answer);

    QList<ModeVisitItem> tableViewData_;
    NewestLoad<held::Visitors> loads_;  // one page on its way at a time
};
