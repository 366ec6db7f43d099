#include <gtest/gtest.h>

#include <pthread.h>
#include <time.h>

#include <QImage>
#include <QPainter>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "ContentGenerator.h"
#include "Platform/Content/HtmlSanitizer.h"
#include "Platform/Content/PageDocument.h"
#include "Platform/Content/PictureBudget.h"
#include "Platform/Content/SteppedLayout.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/WebView.h"
#include "TestSupport.h"

using namespace platform;
using testing_support::threadCpuMs;

namespace {

// A page view as wide as the phone's screen, and the part of its page the
// first frame draws.
constexpr double kPageWidth = 320;
constexpr double kFirstScreen = 480;
// The main thread's time a page may take to be laid out and drawn. The
// goal is a second in a release build; the sanitizer build checks every
// allocation the engine makes, which makes a layout of many blocks and cells
// up to 40 times slower (a tree of tables 6 deep: 0.25 s in release, 7 to
// 10 s here), while a glyph of the colour font costs what it costs in
// release.
constexpr qint64 kMaxMainThreadMs = 15000;
// A layout that has used this much of the main thread's time runs without
// end: the run is ended.
constexpr qint64 kRunawayMs = 3 * kMaxMainThreadMs;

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
    double height = 0;
    qint64 mainThreadMs = 0;
    bool picturesIn = true;
};

// `page` as a page view shows it: kept by the pass at the view's width, set
// into the page's document with the view's font and margin, laid out at that
// width (in steps, none of them stopped) and its first screen drawn, then
// laid out again once its pictures, decoded on the pool, are in. The main
// thread's time counts all of it but the pass.
Laid showAsAPageView(const QString& page) {
    const QString kept = HtmlSanitizer::sanitize(page, kPageWidth).html;
    PageDocument document;
    document.setDefaultFont(Font::systemFont(14).qfont());
    document.setDocumentMargin(8);
    QImage screen(int(kPageWidth), int(kFirstScreen), QImage::Format_ARGB32_Premultiplied);
    Laid laid;
    bool shown = false;
    const auto layOutAndDraw = [&] {
        SteppedLayout::layOut(document, kPageWidth, [] { return false; });
        laid.height = document.size().height();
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
    layOutAndDraw();
    if (pictures) {
        laid.picturesIn = testing_support::waitUntil(
            [&] {
                MainQueue::instance().runDue();
                return shown;
            },
            int(kRunawayMs));
    }
    laid.mainThreadMs = threadCpuMs() - start;
    return laid;
}

// Each page is laid out by the engine itself, as the screen would, and what
// the engine did is held to the bound: a height far below the one at which
// its fixed-point layout overflows (2^23 px), within the height a page view
// holds before it draws, and a main thread free again within its time. An
// estimate that lets a page through for less than the engine does fails
// here, whatever the estimate says of it.
void expectTheEngineWithinTheBound(const QList<content_generator::Row>& rows) {
    ASSERT_FALSE(rows.isEmpty());
    static_assert(HtmlSanitizer::kMaxLaidOutHeight * 4 <= double(1 << 23));
    for (const content_generator::Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        const QString page = row.make();
        ASSERT_FALSE(page.isEmpty()) << "the generator makes no page for it";
        const Watchdog watchdog("laying out \"" + row.name.toStdString() + '"', kRunawayMs);
        const Laid laid = showAsAPageView(page);
        EXPECT_TRUE(laid.picturesIn);
        EXPECT_GT(laid.height, 0);
        EXPECT_LE(laid.height, HtmlSanitizer::kMaxLaidOutHeight);
        EXPECT_LE(laid.mainThreadMs, kMaxMainThreadMs);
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

// The element rows are too many to lay out here (bench_hostile lays each
// out on every screen that shows outside markup): each count of the rules
// is reached by a page the pass keeps.
TEST(WorstPagesTest, EachCountIsReachedByAPageOfEachElementThePassKeeps) {
    const QList<content_generator::Row> rows = content_generator::elementRows();
    ASSERT_FALSE(rows.isEmpty());
    for (const content_generator::Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        const QString page = row.make();
        ASSERT_FALSE(page.isEmpty()) << "the generator makes no page for it";
        EXPECT_FALSE(HtmlSanitizer::sanitize(page, kPageWidth).html.isEmpty());
    }
}
