#pragma once

#include <functional>
#include <optional>
#include <set>

// The order in which the answers of one value's requests are taken, several
// of which may be on their way at once. Each request gets a number when it
// is sent; the value shown is the one the newest accepted read brought.
//
// - An accepted read's answer is taken (its outcome runs) unless a newer
//   answer was taken already. While a newer request is still on its way it
//   is held: a newer accepted answer drops it, and it is taken once every
//   newer request ended without an answer to take. So where the newest
//   request fails, the last accepted answer decides.
// - A failed read (refusal, transport failure) is reported only when it is
//   the newest read's and no older request still on its way ends accepted;
//   older failures are never reported.
// - A write is numbered in the same order (startWrite) and ends with ended():
//   its own answer goes through no rule here (RecordOrder orders it), but
//   while it is on its way every older answer waits for it, as for any newer
//   request.
//
// The engine of NewestAnswer, RecordOrder and PageCursor, which give it
// their records' tickets. Outcomes run inside accepted()/failed()/ended(),
// after the bookkeeping. Plain data, main thread only.
class AnswerOrder {
  public:
    using Outcome = std::function<void()>;

    // Numbers a read, or a write, newer than every request before it.
    int startRead();
    int startWrite();
    // The answer of read `request` was accepted: `take` shows it now, later
    // or never; `dropped`, when given, runs instead once it is known never to
    // be taken (a newer answer was taken).
    void accepted(int request, Outcome take, Outcome dropped = {});
    // The read `request` brought nothing to show; `report` says so when it
    // is the final word.
    void failed(int request, Outcome report);
    // The write `request` is no longer on its way (accepted or not).
    void ended(int request);

    // Whether a request is on its way, or an answer held.
    bool isLoading() const { return !out_.empty(); }
    // The request whose answer was taken last (0: none yet).
    int taken() const { return taken_; }
    // The oldest request on its way or held (0: none).
    int oldestPending() const;

  private:
    struct Held {
        int request;
        Outcome take;
        Outcome dropped;
    };

    bool newerOut(int request) const { return !out_.empty() && *out_.rbegin() > request; }
    // Takes `take` as the answer of `request` and drops any held one.
    void take(int request, Outcome take);
    void settle();

    int newest_ = 0;
    int newestRead_ = 0;
    int taken_ = 0;
    std::set<int> out_;
    std::optional<Held> held_;
    std::optional<Outcome> failure_;
};
