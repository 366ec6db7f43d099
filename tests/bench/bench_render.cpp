// Frame times of the view renderer: a full 320x568 screen holding a table of
// rows with round avatars and Chinese text, and scrolling such a table.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <memory>

#include "Platform/Core/MainQueue.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/Renderer.h"
#include "Platform/Views/RichLabel.h"
#include "Platform/Views/TableView.h"
#include "Platform/Views/TableViewCell.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/View.h"

using namespace platform;

namespace {

// A member row: round avatar, nickname, a line of profile text.
class MemberCell : public TableViewCell {
  public:
    // The reuse identifier is the same string cellForRow passes to dequeueReusableCell, so cells
    // that scroll out can be handed back for new rows.
    MemberCell() : TableViewCell(Style::Default, QStringLiteral("member")) {
        avatar_ = View::make<ImageView>(QRectF(10, 8, 56, 56));
        // A corner radius of 28 is half the 56-point side, so the avatar is drawn as a circle;
        // clipping to bounds is what cuts the image to that shape.
        avatar_->setCornerRadius(28);
        avatar_->setClipsToBounds(true);
        avatar_->setContentMode(ContentMode::ScaleAspectFill);
        // Both labels start at x 76, ten points right of the avatar's edge at 10 + 56, and their
        // width of 230 ends them at 306, inside the 320-point row.
        name_ = View::make<Label>(QRectF(76, 10, 230, 22));
        name_->setFont(Font(QStringLiteral("STHeitiSC-Medium"), 16));
        detail_ = View::make<Label>(QRectF(76, 38, 230, 20));
        detail_->setFont(Font(QStringLiteral("STHeitiSC-Light"), 13));
        detail_->setTextColor(QColor(0x88, 0x88, 0x88));
        contentView()->addSubview(avatar_);
        contentView()->addSubview(name_);
        contentView()->addSubview(detail_);
    }
    // Called on every cellForRow, new or recycled, so it must overwrite every piece of per-row
    // content. The age runs from 18 to 57: row 57 gives 18 + 57 % 40 = 35.
    void show(const Image& avatar, int row) {
        avatar_->setImage(avatar);
        name_->setText(QStringLiteral("缘分会员%1号").arg(row));
        detail_->setText(
            QStringLiteral("%1岁 · 北京 · 想找一个懂我的人一起看世界").arg(18 + row % 40));
    }

  private:
    std::shared_ptr<ImageView> avatar_;
    std::shared_ptr<Label> name_;
    std::shared_ptr<Label> detail_;
};

// Every row shows the same avatar, painted once here rather than once per row.
class Members : public TableViewDataSource {
  public:
    explicit Members(int count) : count_(count) {
        QImage picture(160, 160, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&picture);
        QLinearGradient g(0, 0, 160, 160);
        g.setColorAt(0, QColor(0xDF, 0x21, 0x4F));
        g.setColorAt(1, QColor(0x33, 0x66, 0xCC));
        p.fillRect(picture.rect(), g);
        // The painter is ended before the picture is wrapped, so the gradient is complete in what
        // Image receives.
        p.end();
        avatar_ = Image(picture, 2);
    }
    // The section is ignored, so any section reports count_ rows.
    int numberOfRows(TableView&, int) override { return count_; }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& ip) override {
        // static_pointer_cast of an empty pointer stays empty, so the null check below still sees
        // an empty reuse queue.
        auto cell = std::static_pointer_cast<MemberCell>(
            table.dequeueReusableCell(QStringLiteral("member")));
        if (!cell) {
            cell = View::make<MemberCell>();
        }
        cell->show(avatar_, ip.row);
        return cell;
    }

  private:
    int count_;
    Image avatar_;
};

// The screen is 320x568 points: a 64-point bar on top, the table from 64 to 519 (455 points, about
// 6.3 rows of 72), and 49 points of tabs below it.
struct MemberScreen {
    explicit MemberScreen(int rows) : members(rows) {
        root = View::make(QRectF(0, 0, 320, 568));
        root->setBackgroundColor(Qt::white);
        table = View::make<TableView>(QRectF(0, 64, 320, 455));
        table->setRowHeight(72);
        // The table keeps only the address of members; members is declared before root and table,
        // so it is constructed before this call and destroyed after these two pointers are
        // released.
        table->setDataSource(&members);
        root->addSubview(table);
        auto bar = View::make(QRectF(0, 0, 320, 64));
        bar->setBackgroundColor(QColor(0xDF, 0x21, 0x4F));
        auto title = View::make<Label>(QRectF(0, 20, 320, 44));
        title->setText(QStringLiteral("附近的人"));
        title->setTextColor(Qt::white);
        title->setTextAlignment(TextAlignment::Center);
        title->setFont(Font(QStringLiteral("STHeitiSC-Medium"), 18));
        bar->addSubview(title);
        root->addSubview(bar);
        auto tabs = View::make(QRectF(0, 519, 320, 49));
        tabs->setBackgroundColor(QColor(0xF7, 0xF7, 0xF7));
        root->addSubview(tabs);
        // Laid out once here, so a benchmark reads the table's content size and times its first
        // paint with layout already done.
        root->layoutIfNeeded();
    }
    // One frame at the phone's scale, as the window paints it.
    void paint(QImage& target) {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        // Scaling by 2 maps the 320x568-point screen onto the 640x1136 frame buffer.
        painter.scale(2, 2);
        // Runs again on every frame because a scroll offset set before paint can change which rows
        // are laid out; that work is part of the timed frame.
        root->layoutIfNeeded();
        Renderer::drawInSuperview(painter, *root);
    }

    Members members;
    std::shared_ptr<View> root;
    std::shared_ptr<TableView> table;
};

QImage frameBuffer() {
    // The buffer is filled once and never cleared between frames; each frame paints over the last.
    QImage image(640, 1136, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

// The whole screen with a table of N rows (only those on screen are views).
void BM_RenderScreenWithTable(benchmark::State& state) {
    MemberScreen screen(int(state.range(0)));
    QImage target = frameBuffer();
    for (auto _ : state) {
        screen.paint(target);
        // Touching the pixels keeps the paint from being treated as unused.
        benchmark::DoNotOptimize(target.constBits());
    }
    // Read after the loop, this shows how many cell views exist for 60, 1000 or 100000 rows.
    state.counters["cells"] = double(screen.table->visibleCells().size());
}
BENCHMARK(BM_RenderScreenWithTable)->Arg(60)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Scrolling a table by one screen (455 points) as 28 frames of a flick
// (16.25 points each): each iteration is one frame, scroll plus paint.
void BM_ScrollTableFrame(benchmark::State& state) {
    MemberScreen screen(int(state.range(0)));
    QImage target = frameBuffer();
    // 455 / 28 = 16.25 points per frame.
    const double step = 455.0 / 28;
    double y = 0;
    const double end = screen.table->contentSize().height() - 455;
    for (auto _ : state) {
        y += step;
        // Past the last full screen of content, the offset wraps back to the top, so every frame
        // stays inside the table.
        if (y > end) {
            y = 0;
        }
        screen.table->setContentOffset(QPointF(0, y));
        screen.paint(target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_ScrollTableFrame)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One screen's jump at once: every visible row is recycled into a new one.
void BM_ScrollTableByOneScreen(benchmark::State& state) {
    MemberScreen screen(1000);
    QImage target = frameBuffer();
    double y = 0;
    const double end = screen.table->contentSize().height() - 455;
    for (auto _ : state) {
        y += 455;
        if (y > end) {
            y = 0;
        }
        screen.table->setContentOffset(QPointF(0, y));
        screen.paint(target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_ScrollTableByOneScreen)->Unit(benchmark::kMillisecond);

// A chat text made of nothing but emoji codes: building and laying out the
// label must grow linearly with the text.
void BM_RichLabelEmojiCodes(benchmark::State& state) {
    QImage face(32, 32, QImage::Format_ARGB32_Premultiplied);
    face.fill(Qt::yellow);
    // Each code is four characters, so range / 4 repetitions make a text of about range
    // characters: 4000 gives 1000 codes.
    const QString text = QStringLiteral("[微笑]").repeated(int(state.range(0)) / 4);
    for (auto _ : state) {
        // The label is built anew every iteration, so construction, emoji setup and layout are all
        // timed.
        auto label = View::make<RichLabel>(QRectF(0, 0, 300, 100));
        label->setEmojiImages({{QStringLiteral("[微笑]"), Image(face)}});
        label->setText(text);
        benchmark::DoNotOptimize(label->sizeThatFits(QSizeF(300, 0)));
    }
    // Complexity is fitted against the character count, not against the number of codes.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RichLabelEmojiCodes)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Set before the QApplication is constructed, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MainQueue::instance().useVirtualTime();
    benchmark::Initialize(&argc, argv);
    // Leftover arguments that the benchmark library does not know end the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
