#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Input/TouchDriver.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TableView.h"
#include "Platform/Views/TableViewCell.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"

namespace lists_test {

// Rows "第N行" of a one-section table, with heights from `heightOf` (when
// set) and a count of the height questions the table asked.
struct Rows : platform::TableViewDataSource, platform::TableViewDelegate {
    int count = 100;
    int heightsAsked = 0;
    std::function<double(int row)> heightOf;
    std::vector<platform::IndexPath> selected;

    int numberOfRows(platform::TableView&, int) override { return count; }
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        const platform::IndexPath& ip) override {
        auto cell = table.dequeueReusableCell(QStringLiteral("row"));
        if (!cell) {
            cell = platform::View::make<platform::TableViewCell>(
                platform::TableViewCell::Style::Default, QStringLiteral("row"));
        }
        cell->textLabel()->setText(QStringLiteral("第%1行").arg(ip.row));
        return cell;
    }
    double heightForRow(platform::TableView&, const platform::IndexPath& ip) override {
        ++heightsAsked;
        return heightOf ? heightOf(ip.row) : -1;
    }
    void didSelectRow(platform::TableView&, const platform::IndexPath& ip) override {
        selected.push_back(ip);
    }
};

// A screen whose view holds a full-size table of `rows` as its first subview.
class ListScreen : public platform::ViewController {
  public:
    void viewDidLoad() override {
        table = platform::View::make<platform::TableView>(view()->bounds());
        table->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        view()->addSubview(table);
    }
    Rows rows;
    std::shared_ptr<platform::TableView> table;
};

// A slow drag along the points, 50 ms a step, that rests before the finger
// lifts (no flick afterwards).
inline void restingDrag(platform::TouchDriver& driver, const std::vector<QPointF>& path) {
    driver.down(path.front());
    for (size_t i = 1; i < path.size(); ++i) {
        platform::TouchDriver::wait(0.05);
        driver.move(path[i]);
    }
    platform::TouchDriver::wait(0.3);
    driver.up(path.back());
}

}  // namespace lists_test
