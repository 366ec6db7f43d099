#include <gtest/gtest.h>

#include <pthread.h>
#include <time.h>

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ContentGenerator.h"
#include "Platform/Content/ContentRules.h"
#include "Platform/Content/HtmlSanitizer.h"
#include "Platform/Content/PageDocument.h"
#include "Platform/Content/PictureBudget.h"
#include "Platform/Content/SteppedLayout.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/WebView.h"
#include "SanitizerBuild.h"
#include "TestSupport.h"

using namespace platform;
using testing_support::threadCpuMs;

namespace {

// A page view as wide as the phone's screen, and the part of its page the
// first frame draws.
constexpr double kPageWidth = 320;
constexpr double kFirstScreen = 480;
// The budget's unit is about a microsecond of an ordinary page's layout on
// the main thread in a release build, and the goal for a page is a second:
// a million units. The build and the machine's load change what a unit
// takes (eight tests at once on the machine's cores make each one's
// processor time two to four times longer), so the unit is measured in this
// run, on an ordinary page laid out just before and just after each page.
// The sanitizer build checks every allocation, which slows a page of many
// blocks and cells more than an ordinary page (a tree of tables 6 deep takes
// half a second's worth there, a fifth in release): there a page may take
// three seconds' worth.
#ifdef VELAMOR_SANITIZER_BUILD
constexpr double kUnitsAllowed = 3e6;
#else
constexpr double kUnitsAllowed = 1e6;
#endif
// A layout that has used this much of the main thread's time, or pictures
// that have not come in this long, run without end: the run is ended.
// Loading the fonts of a page of every weight and style over every script
// takes 6 s of the sanitizer build's main thread on an idle machine, and up
// to 100 s with eight such tests at once, as the kernel's handling of the
// sanitizer's memory is shared.
constexpr qint64 kRunawayMs = 150000;

// Ends the process, naming what it was doing, once the thread that made it
// has used `limitMs` of processor time before it is let go: a layout that
// never finishes fails the run instead of holding it until ctest's time-out,
// however loaded the machine is.
class Watchdog {
  public:
    Watchdog(std::string doing, qint64 limitMs) : doing_(std::move(doing)), limitMs_(limitMs) {
        pthread_getcpuclockid(pthread_self(), &clock_);
        start_ = cpuMs();
        thread_ = std::thread([this] { watch(); });
    }
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        letGo_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    qint64 cpuMs() const {
        timespec used{};
        clock_gettime(clock_, &used);
        return qint64(used.tv_sec) * 1000 + used.tv_nsec / 1000000;
    }
    void watch() {
        std::unique_lock lock(mutex_);
        while (!letGo_.wait_for(lock, std::chrono::milliseconds(100), [this] { return done_; })) {
            if (cpuMs() - start_ > limitMs_) {
                std::fprintf(stderr, "still %s after %lld ms of its thread's time: ended\n",
                             doing_.c_str(), static_cast<long long>(limitMs_));
                std::fflush(stderr);
                std::abort();
            }
        }
    }

    std::string doing_;
    qint64 limitMs_;
    clockid_t clock_ = CLOCK_THREAD_CPUTIME_ID;
    qint64 start_ = 0;
    std::mutex mutex_;
    std::condition_variable letGo_;
    bool done_ = false;
    std::thread thread_;
};

struct Laid {
    HtmlSanitizer::Result kept;
    double height = 0;
    int lines = 0;             // of every block, as the engine laid them out
    double measuredAgain = 0;  // picturesMeasureAgain
    int runs = 0;              // of glyphs, each shaped apart, on every line
    qint64 mainThreadMs = 0;   // but loading the fonts
    qint64 fontsMs = 0;        // loading the fonts, before the layout
    bool picturesIn = true;
};

int linesOf(const QTextDocument& document) {
    int lines = 0;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        lines += b.layout()->lineCount();
    }
    return lines;
}

int runsOf(const QTextDocument& document) {
    int runs = 0;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        for (int i = 0; i < b.layout()->lineCount(); ++i) {
            runs += int(b.layout()->lineAt(i).glyphRuns().size());
        }
    }
    return runs;
}

// What the engine measures again as it adds each picture to a paragraph:
// the characters and the pictures before it in that paragraph, in the units
// of the cost.
double picturesMeasureAgain(const QTextDocument& document) {
    double work = 0;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        int pictures = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == QChar::ObjectReplacementCharacter) {
                work += content::cost::kPictureAfterCharacter * double(i - pictures) +
                        content::cost::kPictureAfterPicture * pictures;
                ++pictures;
            }
        }
    }
    return work;
}

// `page` as a page view shows it: kept by the pass at the view's width, set
// into the page's document with the view's font and margin, laid out at that
// width (in steps, none of them stopped) and its first screen drawn, then
// laid out again once its pictures, decoded on the pool, are in. The main
// thread's time counts all of it but the pass and the loading of the fonts,
// which comes first. The engine loads the fonts a page draws in, and the
// fallback fonts behind each for each script, once a thread, and that takes
// what it takes whatever the estimate says (a few seconds for every weight
// and style over every script); the page view loads them a font and a
// script at a time, each a step of its own before its deadline.
Laid showAsAPageView(const QString& page) {
    Laid laid;
    laid.kept = HtmlSanitizer::sanitize(page, kPageWidth);
    const QString& kept = laid.kept.html;
    PageDocument document;
    document.setDefaultFont(Font::systemFont(14).qfont());
    document.setDocumentMargin(8);
    QImage screen(int(kPageWidth), int(kFirstScreen), QImage::Format_ARGB32_Premultiplied);
    bool shown = false;
    const auto layOutAndDraw = [&] {
        SteppedLayout::layOut(document, kPageWidth, [] { return false; });
        laid.height = document.size().height();
        laid.lines = linesOf(document);
        laid.measuredAgain = picturesMeasureAgain(document);
        laid.runs = runsOf(document);
        QPainter painter(&screen);
        document.drawContents(&painter, QRectF(0, 0, kPageWidth, kFirstScreen));
    };
    const qint64 start = threadCpuMs();
    const bool pictures =
        document.setPage(kept, std::make_shared<PictureBudget>(WebView::kMaxPagePictureBytes),
                         [&](std::vector<PagePictures::Picture> arrived) {
                             document.showPictures(std::move(arrived));
                             layOutAndDraw();
                             shown = true;
                         });
    const qint64 fontsStart = threadCpuMs();
    SteppedLayout::loadFonts(document, [] { return false; });
    laid.fontsMs = threadCpuMs() - fontsStart;
    layOutAndDraw();
    if (pictures) {
        laid.picturesIn = testing_support::waitUntil(
            [&] {
                MainQueue::instance().runDue();
                return shown;
            },
            int(kRunawayMs));
    }
    laid.mainThreadMs = threadCpuMs() - start - laid.fontsMs;
    return laid;
}

// What a unit of the budget takes the main thread in this run, in
// milliseconds, as an ordinary page measures it: a thousand short
// paragraphs with a word in bold.
double msAUnit() {
    const Laid laid =
        showAsAPageView(QStringLiteral("<p>你好，<b>世界</b>，今天天气很好。</p>").repeated(1000));
    return double(laid.mainThreadMs) / laid.kept.cost;
}

// Each page is laid out by the engine itself, as the screen would, and what
// the engine did is held to the bound: a height far below the one at which
// its fixed-point layout overflows (2^23 px), within the height a page view
// holds before it draws and within the height the pass estimated, each line
// the engine laid out, each run it shaped apart and each picture's measure
// of its paragraph again paid for in the estimated cost (at its width,
// however list indents, cells beside it or a font narrow it), and a main
// thread free again within the units it is allowed. An estimate that lets
// a page through for less than the engine does fails here, whatever the
// estimate says of it.
void expectTheEngineWithinTheBound(const QList<content_generator::Row>& rows) {
    ASSERT_FALSE(rows.isEmpty());
    static_assert(HtmlSanitizer::kMaxLaidOutHeight * 4 <= double(1 << 23));
    msAUnit();  // the fonts of an ordinary page loaded, once a process
    double unitBefore = msAUnit();
    for (const content_generator::Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        const QString page = row.make();
        ASSERT_FALSE(page.isEmpty()) << "the generator makes no page for it";
        Laid laid;
        {
            const Watchdog watchdog("laying out \"" + row.name.toStdString() + '"', kRunawayMs);
            laid = showAsAPageView(page);
        }
        const double unitAfter = msAUnit();
        EXPECT_TRUE(laid.picturesIn);
        EXPECT_GT(laid.height, 0);
        EXPECT_LE(laid.height, HtmlSanitizer::kMaxLaidOutHeight);
        EXPECT_LE(laid.height, laid.kept.estimatedHeight);
        EXPECT_LE(laid.lines * content::cost::kLine, laid.kept.cost)
            << laid.lines << " lines laid out";
        EXPECT_LE(laid.measuredAgain, laid.kept.cost) << "pictures measured again";
        // A line is a run; each run more within it is an item of its own.
        EXPECT_LE((laid.runs - laid.lines) * content::cost::kItem, laid.kept.cost)
            << laid.runs << " runs shaped on " << laid.lines << " lines";
        EXPECT_LE(double(laid.mainThreadMs), kUnitsAllowed * std::max(unitBefore, unitAfter))
            << "a unit of the budget took " << unitBefore * 1000 << " and " << unitAfter * 1000
            << " microseconds of an ordinary page; loading the fonts took " << laid.fontsMs
            << " ms";
        unitBefore = unitAfter;
    }
}

}  // namespace

TEST(WorstPagesTest, WhatTheEngineDoesPastTheCountsStaysWithinTheBound) {
    expectTheEngineWithinTheBound(content_generator::engineRows());
}

TEST(WorstPagesTest, ColourGlyphsAfterALetterOrADigitStayWithinTheBound) {
    expectTheEngineWithinTheBound(content_generator::colourGlyphRows());
}

TEST(WorstPagesTest, EachProductOfTheCapsStaysWithinTheBound) {
    expectTheEngineWithinTheBound(content_generator::productRows());
}

TEST(WorstPagesTest, FontsOfEveryNamingStayWithinTheBound) {
    expectTheEngineWithinTheBound(content_generator::fontRows());
}

TEST(WorstPagesTest, EverySeparatorOfTheEngineStaysWithinTheBound) {
    expectTheEngineWithinTheBound(content_generator::separatorRows());
}

TEST(WorstPagesTest, MemberTextsOfManyItemsStayWithinTheBound) {
    expectTheEngineWithinTheBound(content_generator::memberTextRows());
}

// The deepest elements that nest, open at once in `html` as the pass wrote
// it (elements the engine closes by themselves do not nest).
int nesting(const QString& html) {
    static const QRegularExpression tag(QStringLiteral("<(/?)([a-z0-9]+)[^>]*?(/?)>"));
    int depth = 0;
    int deepest = 0;
    for (const QRegularExpressionMatch& m : tag.globalMatch(html)) {
        const content::ElementRule* rule = content::element(m.capturedView(2));
        if (!rule || (rule->traits & (content::kVoid | content::kClosesBySibling)) != 0 ||
            !m.capturedView(3).isEmpty()) {
            continue;
        }
        depth += m.capturedView(1).isEmpty() ? 1 : -1;
        deepest = std::max(deepest, depth);
    }
    return deepest;
}

int distinctFontSizes(const QString& html) {
    static const QRegularExpression size(QStringLiteral("font-size:(\\d+)px"));
    QSet<QString> sizes;
    for (const QRegularExpressionMatch& m : size.globalMatch(html)) {
        sizes.insert(m.captured(1));
    }
    return int(sizes.size());
}

// Whether the pass kept `kept` of a page at the cap of the count `count`:
// the page held more, and the pass left out what was past the cap.
bool reaches(QStringView count, const HtmlSanitizer::Result& kept) {
    if (count == u"elements") {
        return kept.elements == content::kMaxElements;
    }
    if (count == u"depth") {
        return nesting(kept.html) == content::kMaxDepth;
    }
    if (count == u"cells") {
        return kept.cells == content::kMaxCells;
    }
    if (count == u"list items") {
        return kept.listItems == content::kMaxListItems;
    }
    if (count == u"links") {
        return kept.links == content::kMaxLinks;
    }
    if (count == u"pictures") {
        return kept.pictures == content::kMaxPictures;
    }
    if (count == u"characters") {
        return kept.textCut && !kept.budgetCut && kept.colourEmoji < content::kMaxColourEmoji;
    }
    if (count == u"colour emoji") {
        return kept.colourEmoji == content::kMaxColourEmoji;
    }
    if (count == u"font sizes") {
        return distinctFontSizes(kept.html) == content::kMaxFontSizes;
    }
    return false;
}

// The count a row of elements crosses ("img × pictures" crosses pictures).
QString countOf(const content_generator::Row& row) {
    return row.name.section(QStringLiteral(" × "), 1);
}

// The element rows are too many to lay out here (bench_hostile lays each
// out on every screen that shows outside markup): each is held by the pass
// at the count it names, or at another, or at a bound of the page (its
// budget, its heights, its tables), and each count crossed with the
// elements is reached by the pages of some of them. The rows of one count
// are cases of at most `kRowsACase`, so that the sanitizer build, which
// takes seconds a page, runs them side by side.
constexpr int kRowsACase = 10;

struct RowsOfACount {
    std::string count;
    int first = 0;  // the first of the count's rows this case takes
};

void PrintTo(const RowsOfACount& rows, std::ostream* out) {
    *out << rows.count << " from " << rows.first;
}

std::vector<RowsOfACount> rowCases() {
    std::vector<RowsOfACount> cases;
    QHash<QString, int> rowsOf;
    for (const content_generator::Row& row : content_generator::elementRows()) {
        const int index = rowsOf[countOf(row)]++;
        if (index % kRowsACase == 0) {
            cases.push_back({countOf(row).toStdString(), index});
        }
    }
    return cases;
}

// The counts the element rows are meant to cross, each of them once.
std::vector<std::string> crossedCounts() {
    std::vector<std::string> counts;
    for (const RowsOfACount& rows : rowCases()) {
        if (rows.first == 0 && content_generator::reachOf(QString::fromStdString(rows.count)) ==
                                   content_generator::Reach::Crossed) {
            counts.push_back(rows.count);
        }
    }
    return counts;
}

// The rows of `count`, from its `first`, at most `most` of them.
QList<content_generator::Row> rowsOf(const QString& count, int first, int most) {
    QList<content_generator::Row> rows;
    int index = 0;
    for (const content_generator::Row& row : content_generator::elementRows()) {
        if (countOf(row) == count && index++ >= first && rows.size() < most) {
            rows.append(row);
        }
    }
    return rows;
}

std::string caseName(std::string name) {
    std::replace(name.begin(), name.end(), ' ', '_');
    return name.empty() ? std::string("unreached") : name;
}

HtmlSanitizer::Result keptOf(const content_generator::Row& row) {
    const QString page = row.make();
    EXPECT_FALSE(page.isEmpty()) << "the generator makes no page for it";
    return HtmlSanitizer::sanitize(page, kPageWidth);
}

class EachRow : public testing::TestWithParam<RowsOfACount> {};

TEST_P(EachRow, IsHeldAtACountOrABoundOfThePage) {
    const QString count = QString::fromStdString(GetParam().count);
    const QList<content_generator::Row> rows = rowsOf(count, GetParam().first, kRowsACase);
    ASSERT_FALSE(rows.isEmpty());
    for (const content_generator::Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        const HtmlSanitizer::Result kept = keptOf(row);
        // Held at its own count or another, at the budget, the heights a
        // page may name, or the tables' counts (tables past them are
        // flattened).
        const bool held =
            kept.budgetCut || kept.heightSum >= content::kMaxHeightSum ||
            kept.flattenedTables > 0 ||
            std::any_of(std::begin(content::kCounts), std::end(content::kCounts),
                        [&](const content::CountCap& cap) { return reaches(cap.name, kept); });
        EXPECT_TRUE(held) << "held by nothing: " << kept.elements << " elements, " << kept.cost
                          << " of the budget";
    }
}

INSTANTIATE_TEST_SUITE_P(WorstPagesTest, EachRow, testing::ValuesIn(rowCases()),
                         [](const testing::TestParamInfo<RowsOfACount>& info) {
                             return caseName(info.param.count) + "_from_" +
                                    std::to_string(info.param.first);
                         });

class EachCount : public testing::TestWithParam<std::string> {};

TEST_P(EachCount, IsReachedByAPageOfEachElementThePassKeeps) {
    const QString count = QString::fromStdString(GetParam());
    const QList<content_generator::Row> rows = rowsOf(count, 0, INT_MAX);
    const bool reached = std::any_of(rows.begin(), rows.end(),
                                     [&](const auto& row) { return reaches(count, keptOf(row)); });
    EXPECT_TRUE(reached) << GetParam() << ": no page reaches it";
}

INSTANTIATE_TEST_SUITE_P(WorstPagesTest, EachCount, testing::ValuesIn(crossedCounts()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return caseName(info.param);
                         });
