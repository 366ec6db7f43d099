#pragma once

#include <QList>

#include <memory>

#include "App/RouteTargets.h"
#include "Models/Questions/ModeYFShow.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/TableView.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"

// "查看般配度": a score card per answered exchange of the reply it was given
// (exchanges without a score card are left out, so a reply without any
// shows an empty list). Shows what it was given and fetches nothing. Back,
// like a card's send button, returns to the conversation below the question
// screens. Main thread only.
class FateIndex : public platform::ViewController,
                  public platform::TableViewDataSource,
                  public platform::TableViewDelegate,
                  public FateIndexRouteTarget {
  public:
    static constexpr auto kClassName = "FateIndex";

    FateIndex();
    [[gnu::cold]] static void registerClass();

    void setModeData(const ModeYFShow& show) override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void back();

    // The row height of a card with the server's text on a screen of the width.
    static double rowHeight(const QString& desc, double screenWidth);

    const QList<ModeYFRevuver>& arrayData() const { return arrayData_; }
    const ModeYFUser& targetUser() const { return targetUser_; }
    platform::TableView* tableView() const { return tableView_.get(); }

    int numberOfRows(platform::TableView&, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        const platform::IndexPath& path) override;
    double heightForRow(platform::TableView&, const platform::IndexPath& path) override;

  private:
    ModeYFShow modeData_;
    QList<ModeYFRevuver> arrayData_;
    ModeYFUser targetUser_;
    std::shared_ptr<platform::TableView> tableView_;
};
