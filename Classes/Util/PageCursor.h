#pragma once

#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

#include "Util/NewestAnswer.h"
#include "Util/OrderedRecord.h"

// The page counter of one paged list, kept with the rows it describes, and
// the order in which the answers of its requests change those rows.
//
// A list asks page 1 on a reload (`reload`) and the page after its rows at
// their end (`next`). Each request takes a ticket and hands its answer back
// through `arrived` or `failed`, which run the caller's outcome when the
// answer is to be used:
// - Reloads are ordered as NewestAnswer orders answers: a reload's page that
//   came is held while a newer reload is on its way, replaces the rows once
//   every newer one failed, and is dropped as soon as a newer one brought its
//   page. A reload's failure is reported only when it is the final word (the
//   newest reload failed and no older one still on its way comes).
// - A next page is used only when it follows the rows still shown: no reload
//   was asked after it, the rows were not replaced meanwhile, and it is the
//   page after the last that came. A next page that failed or was overtaken
//   leaves the counter, so the end of the list asks for it again.
// - The counter moves only with the page it counts: to 1 when a reload's
//   rows are taken, to a next page's number when that page is appended.
// - `clear` goes with emptying the rows (another tab, segment or category):
//   the counter starts again, and every answer on its way is dropped.
// The cursor decides only about the rows: every answer, used or dropped,
// still ends the loading box and spinner its own request showed.
//
// `appendNew` keeps one row per item when a next page repeats rows (the list
// moved on the server between two pages).
//
// It is made for the records of HeldRecords the list shows (rule Paged; one
// cursor may serve the tabs of one list), and numbers only the reads they
// list; any other operation is refused (OrderedRecord): its ticket is of no
// list, so its answer is dropped.
//
// Plain data, main thread only. Outcomes run inside arrived()/failed(), after
// the bookkeeping; they may start requests but must not `clear`.
class PageCursor {
  public:
    using Outcome = std::function<void()>;

    // One request of the list: the page it asks, whether it is a reload, and
    // the list and rows it was asked for.
    struct Ticket {
        int page = 1;
        bool reload = true;
        std::uint64_t list = 0;
        std::uint64_t rows = 0;
        int request = 0;  // the reload's number; for a next page, the last reload's
    };

    PageCursor(std::initializer_list<RecordOf<HeldRecords::Rule::Paged>> records) {
        for (const auto& record : records) {
            records_.push_back(&record.record());
        }
    }

    // A reload of `operation`: page 1, newer than every reload before it.
    Ticket reload(Operation operation) {
        if (!reads(operation)) {
            return refused();
        }
        asked_ = reloads_.start();
        return Ticket{1, true, list_, rows_, asked_};
    }
    // The page after the rows shown, of `operation`.
    Ticket next(Operation operation) const {
        if (!reads(operation)) {
            return refused();
        }
        return Ticket{page_ + 1, false, list_, rows_, asked_};
    }

    // The page of `ticket` came, of `totalPages`. A reload's page is taken
    // now, later or never (above); a next page now when it still follows the
    // rows shown. When it is taken the counter moves to it and `use` runs
    // (the caller then replaces the rows with page 1 or appends the page).
    void arrived(const Ticket& ticket, int totalPages, Outcome use) {
        if (ticket.list != list_) {
            return;
        }
        if (ticket.reload) {
            reloads_.accepted(ticket.request, [this, totalPages, use = std::move(use)] {
                ++rows_;
                page_ = 1;
                total_ = totalPages;
                if (use) {
                    use();
                }
            });
            return;
        }
        if (!follows(ticket)) {
            return;
        }
        page_ = ticket.page;
        total_ = totalPages;
        if (use) {
            use();
        }
    }
    // The request of `ticket` brought nothing. The rows and the counter stay;
    // `report` runs when the failure is the final word: for a reload, once no
    // newer or older reload can still bring a page; for a next page, when it
    // still followed the rows shown.
    void failed(const Ticket& ticket, Outcome report) {
        if (ticket.list != list_) {
            return;
        }
        if (ticket.reload) {
            reloads_.failed(ticket.request, std::move(report));
            return;
        }
        if (follows(ticket) && report) {
            report();
        }
    }

    // The rows were emptied: the next page is page 1 again, and every answer
    // on its way is dropped.
    void clear() {
        ++list_;
        ++rows_;
        page_ = 0;
        total_ = 0;
        reloads_ = NewestAnswer();
        asked_ = 0;
    }

    // Whether the rows shown reach the last page the server counted.
    bool atEnd() const { return total_ > 0 && page_ >= total_; }
    // Whether a reload is still on its way.
    bool isReloading() const { return reloads_.isLoading(); }
    // The last page the rows shown reach (0 before any).
    int page() const { return page_; }
    // The number of pages the last page taken counted (0 before any).
    int totalPages() const { return total_; }

    // Appends to `rows` the rows of `page` whose key `keyOf` gives is not
    // among them yet; a row without a key (empty) is always appended.
    template <typename Rows, typename Page, typename KeyOf>
    static void appendNew(Rows& rows, const Page& page, KeyOf keyOf) {
        QSet<QString> listed;
        for (const auto& kept : rows) {
            listed.insert(keyOf(kept));
        }
        for (const auto& row : page) {
            const QString key = keyOf(row);
            if (key.isEmpty() || !listed.contains(key)) {
                listed.insert(key);
                rows.push_back(row);
            }
        }
    }

  private:
    static constexpr std::uint64_t kNoList = std::numeric_limits<std::uint64_t>::max();

    bool reads(Operation operation) const {
        for (const HeldRecords::Record* record : records_) {
            if (HeldRecords::reads(*record, operation.name())) {
                return true;
            }
        }
        return !records_.empty() && OrderedRecord::numbers(*records_.front(), operation.name(),
                                                           OrderedRecord::Kind::Read);
    }
    static Ticket refused() { return Ticket{1, true, kNoList, 0, OrderedRecord::kRefused}; }

    bool follows(const Ticket& ticket) const {
        return ticket.request == asked_ && ticket.rows == rows_ && ticket.page == page_ + 1;
    }

    std::vector<const HeldRecords::Record*> records_;
    int page_ = 0;
    int total_ = 0;
    std::uint64_t list_ = 0;
    std::uint64_t rows_ = 0;
    int asked_ = 0;  // the number of the newest reload asked
    NewestAnswer reloads_;
};
