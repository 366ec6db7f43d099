#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace platform {

// Runs the layouts of outside documents (pages, notice questions, bubbles)
// on threads of its own, never on the main thread, each within a deadline:
// the main thread hands a layout over and waits until it is done or its
// deadline has passed, whichever comes first. Only a layout done in time
// counts; what one past its deadline makes is dropped, so its caller shows a
// bounded plain-text form instead. A late layout is told so (late()) and
// stops at its next step; one that cannot stop goes on by itself.
//
// The deadline is the processor time the layout thread spends on the work
// (what a layout costs, read from that thread's own clock, so a loaded
// machine that holds the thread back does not make a page miss it), and the
// wait is also cut at kWallFactor times the deadline on the real clock, so
// the main thread is never held longer whatever the machine does.
//
// At most kThreads layouts run at once: while that many are still going
// past their deadlines a new one waits for a thread within its wall cap
// (a late layout stops at its next step, SteppedLayout, so a thread soon
// frees), and is dropped unstarted past it. The threads are the runner's own, never
// Qt's global pool, and nothing waits for them: when the process ends
// while a layout runs, the end of the application object ends the process
// there (status 0, output flushed), before Qt tears down the fonts that
// layout reads. A layout only ever touches what it was given (values: texts,
// images) and the documents it makes on its own thread; fonts and font
// engines are per thread in Qt, and the font database guards itself.
//
// Main thread: run. Any thread: running, late.
class OffThreadLayout {
  public:
    static constexpr int kThreads = 4;
    static constexpr double kWallFactor = 4;
    // The deadline of one document, unless the settings ("content/
    // layout_seconds") give another: a page laid out in time is laid out
    // once more on the main thread, so a screen of a few pages stays within
    // a second of it.
    static constexpr double kDefaultSeconds = 0.25;

    // The processor time the layouts of one screen may take together (the
    // bubbles of one answer share one), on each thread that lays out apart:
    // on the layout threads (every run takes what it used), and on the main
    // thread, whose own layouts of the screen (a page laid out again there,
    // or its plain text) are read from its own clock and take what they
    // used.
    class Allowance {
      public:
        Allowance(double seconds, double mainSeconds) : left_(seconds), mainLeft_(mainSeconds) {}
        double left() const;
        void spend(double seconds);
        double mainLeft() const;
        void spendOnMain(double seconds);

      private:
        mutable std::mutex mutex_;
        double left_;
        double mainLeft_;
    };
    // The main thread's allowance of one screen, in documents' deadlines: a
    // page, and its plain text when the page misses.
    static constexpr double kMainDocuments = 2;
    // An allowance of the configured deadline for each of `documents` on
    // the layout threads, and kMainDocuments of the main thread's own.
    static std::shared_ptr<Allowance> allowance(double documents = 1);
    // The deadline of one document on a layout thread ("content/
    // layout_seconds"), and of the main thread's own layout of one
    // ("content/main_layout_seconds"); kDefaultSeconds unless set.
    static double configuredSeconds();
    static double mainThreadSeconds();

    // Runs `work` on a layout thread and waits for it within what
    // `allowance` has left. True when it was done in time; false when it was
    // refused or is still running (it then goes on, and the caller must not
    // read what it writes: give it only state it owns).
    static bool run(std::function<void()> work, Allowance& allowance);
    // Layouts started and not yet done, late ones included.
    static int running();
    // On a layout thread: whether the layout it runs is past its deadline
    // (its caller has moved on), so that it stops at its next step. False on
    // any other thread.
    static bool late();
};

}  // namespace platform
