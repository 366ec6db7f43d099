// Costs of list changes and list scrolling, each at 60, 1,000 and 10,000
// rows: one chat row reloaded and one appended with heights measured from
// the message text, a list built by 1,000 single-row insertions, and table
// and collection view scrolling frame by frame (layout only, no painting).
// The per-change and per-frame times should stay flat as the lists grow.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <vector>

#include "Platform/Core/MainQueue.h"
#include "Platform/Views/CollectionView.h"
#include "Platform/Views/CollectionViewCell.h"
#include "Platform/Views/CollectionViewDataSource.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TableView.h"
#include "Platform/Views/TableViewCell.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"
#include "Platform/Views/TextBlock.h"

using namespace platform;

namespace {

// Chat messages of varying length; a row is as high as its text wrapped at
// 220 points, plus the bubble's margins.
class Chat : public TableViewDataSource, public TableViewDelegate {
  public:
    explicit Chat(int count) {
        for (int i = 0; i < count; ++i) {
            append();
        }
    }
    void append() {
        const int n = int(messages_.size());
        // The text is repeated 1 + n % 4 times before arg fills every %1, so heights cycle through
        // four lengths; message 5, for example, holds its number twice.
        messages_.push_back(QStringLiteral("第%1条消息：今天天气很好，我们一起去公园散步吧")
                                .repeated(1 + n % 4)
                                .arg(n));
    }
    int size() const { return int(messages_.size()); }
    // Lengthens the row's text on each call, so each reload has new text to measure; row must be
    // below size(), as nothing checks it.
    void touch(int row) { messages_[size_t(row)] += QStringLiteral("！"); }

    int numberOfRows(TableView&, int) override { return size(); }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& ip) override {
        auto cell = table.dequeueReusableCell<TableViewCell>(QStringLiteral("message"));
        cell->textLabel()->setText(messages_[size_t(ip.row)]);
        return cell;
    }
    // Row height is the text measured at a width of 220 plus 24 for the bubble's margins, measured
    // again each time the table asks.
    double heightForRow(TableView&, const IndexPath& ip) override {
        return TextBlock::measure(messages_[size_t(ip.row)], font_, QSizeF(220, 0)).height() + 24;
    }

  private:
    std::vector<QString> messages_;
    Font font_ = Font::systemFont(15);
};

// Chat is passed by raw pointer as both data source and delegate, so it must outlive the table.
// The first layout happens here, outside any timed loop.
std::shared_ptr<TableView> chatTable(Chat& chat) {
    auto table = View::make<TableView>(QRectF(0, 0, 320, 568));
    table->setDataSource(&chat);
    table->setDelegate(&chat);
    table->layoutIfNeeded();
    return table;
}

void BM_ReloadOneMeasuredRow(benchmark::State& state) {
    Chat chat(int(state.range(0)));
    auto table = chatTable(chat);
    // A middle row, so the reloaded row sits among rows on both sides at every list size.
    const int row = chat.size() / 2;
    for (auto _ : state) {
        chat.touch(row);
        table->reloadRows({{0, row}});
    }
}
BENCHMARK(BM_ReloadOneMeasuredRow)->Arg(60)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_AppendOneMeasuredRow(benchmark::State& state) {
    Chat chat(int(state.range(0)));
    auto table = chatTable(chat);
    for (auto _ : state) {
        // The message is added before insertRows, so the data source already counts the new last
        // row when the table is told of it.
        chat.append();
        table->insertRows({{0, chat.size() - 1}});
    }
}
BENCHMARK(BM_AppendOneMeasuredRow)->Arg(60)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 1,000 rows appended one by one, each with its own insertRows, to a list
// of N (the per-insert time is the total over 1,000).
void BM_InsertThousandRowsOneByOne(benchmark::State& state) {
    for (auto _ : state) {
        // Building and first laying out the list is left out of the timing. With Arg(60), for
        // example, the list grows from 60 to 1,060 rows in one iteration.
        state.PauseTiming();
        Chat chat(int(state.range(0)));
        auto table = chatTable(chat);
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) {
            chat.append();
            table->insertRows({{0, chat.size() - 1}});
        }
    }
}
BENCHMARK(BM_InsertThousandRowsOneByOne)
    ->Arg(60)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

void BM_ScrollTableFrame(benchmark::State& state) {
    Chat chat(int(state.range(0)));
    auto table = chatTable(chat);
    // The last offset that still fills the 568-point viewport. Past it, y wraps to 0; if the
    // content were shorter than the viewport, y would reset to 0 every frame.
    const double end = table->contentSize().height() - 568;
    double y = 0;
    for (auto _ : state) {
        y += 16;
        if (y > end) {
            y = 0;
        }
        table->setContentOffset(QPointF(0, y));
    }
}
BENCHMARK(BM_ScrollTableFrame)->Arg(60)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Items carry no content of their own, so only layout and cell reuse are measured.
class Grid : public CollectionViewDataSource {
  public:
    explicit Grid(int count) : count_(count) {}
    int numberOfItems(CollectionView&, int) override { return count_; }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& view,
                                                    const IndexPath&) override {
        return view.dequeueReusableCell<CollectionViewCell>(QStringLiteral("photo"));
    }

  private:
    int count_;
};

void BM_ScrollCollectionFrame(benchmark::State& state) {
    Grid grid(int(state.range(0)));
    // With 100-point items and 5-point spacing, three fit across 320 points (3×100 + 2×5 = 310),
    // and a fourth would need 415.
    FlowLayout layout;
    layout.itemSize = QSizeF(100, 100);
    layout.minimumInteritemSpacing = 5;
    layout.minimumLineSpacing = 5;
    auto view = View::make<CollectionView>(QRectF(0, 0, 320, 568), layout);
    view->setDataSource(&grid);
    view->layoutIfNeeded();
    const double end = view->contentSize().height() - 568;
    double y = 0;
    for (auto _ : state) {
        y += 16;
        if (y > end) {
            y = 0;
        }
        view->setContentOffset(QPointF(0, y));
        // A hit test 300 points below the top of the visible area, near mid-screen. DoNotOptimize
        // keeps its result from being discarded.
        benchmark::DoNotOptimize(view->indexPathForItemAtPoint(QPointF(160, y + 300)));
    }
}
// This is the only benchmark also run at 100,000 items.
BENCHMARK(BM_ScrollCollectionFrame)
    ->Arg(60)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication is built, because the platform plugin is chosen when it is
    // constructed, letting views run with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MainQueue::instance().useVirtualTime();
    benchmark::Initialize(&argc, argv);
    // Unknown flags end the run with status 1 instead of being ignored.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
