#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <type_traits>
#include <utility>

#include "Util/AnswerOrder.h"
#include "Util/HeldRecords.h"
#include "Util/RecordTickets.h"

// The page counter of one paged list (rule Paged of HeldRecords), kept with
// the rows it describes, and the order in which the answers of its requests
// and its writes change those rows. `Page` is what one page brings; one
// cursor may serve the records of the tabs of one list (`Records`).
//
// A list asks page 1 on a reload (`reload`) and the page after its rows at
// their end (`next`). Each request takes a ticket, which its operation takes,
// and hands its answer back through `arrived` or `failed`, which run the
// caller's outcome when the answer is to be used:
// - Reloads are ordered as NewestAnswer orders answers: a reload's page that
//   came is held while a newer reload is on its way, replaces the rows once
//   every newer one failed, and is dropped as soon as a newer one brought its
//   page. A reload's failure is reported only when it is the final word (the
//   newest reload failed and no older one still on its way comes).
// - A next page is used only when it follows the rows still shown: no reload
//   was asked after it, the rows were not replaced meanwhile, and it is the
//   page after the last that came. A next page that failed or was overtaken
//   leaves the counter, so the end of the list asks for it again.
// - The counter moves only with the page it counts: to the reload's page
//   (1 unless the list asks another) when a reload's rows are taken, to a
//   next page's number when that page is appended.
// - Writes (a delete, a send) take their tickets here too. An accepted write
//   keeps its patch: every page of its record asked before it that is still
//   taken (a reload, also one taken because a newer reload failed, or a next
//   page) is taken with the patch over it, so it never brings back what the
//   write removed nor drops what it added. A write the server did not take
//   patches nothing. The sender changes the rows shown itself.
// - `clear` goes with emptying the rows (another tab, segment or category):
//   the counter starts again, and every answer on its way is dropped.
// The cursor decides only about the rows: every answer, used or dropped,
// still ends the loading box and spinner its own request showed.
//
// Plain data, main thread only. Outcomes run inside arrived()/failed(), after
// the bookkeeping; they may start requests but must not `clear`.
template <typename Page, typename... Records>
class PageCursor {
    static_assert(sizeof...(Records) > 0 && ((Records::rule == HeldRecords::Rule::Paged) && ...),
                  "PageCursor orders paged lists");
    using First = std::tuple_element_t<0, std::tuple<Records...>>;

    // The place of `Record` among the cursor's records.
    template <typename Record>
    static constexpr std::size_t indexOf() {
        static_assert((std::is_same_v<Record, Records> || ...),
                      "the cursor is not made for this record");
        std::size_t at = 0;
        std::size_t found = 0;
        ((std::is_same_v<Record, Records> ? (found = at, ++at) : ++at), ...);
        return found;
    }

  public:
    using Outcome = std::function<void()>;
    using Use = std::function<void(Page page)>;
    using Patch = std::function<void(Page& page)>;

    // A reload of `Record`: page `page` (1 but where the list's paging says
    // otherwise), newer than every reload before it.
    template <typename Record = First>
    PageRead<Record> reload(int page = 1) {
        asked_ = reloads_.startRead();
        return PageRead<Record>(
            PageTicket{page, true, list_, rows_, asked_, ++sequence_, indexOf<Record>()});
    }
    // The page after the rows shown, of `Record`.
    template <typename Record = First>
    PageRead<Record> next() {
        const PageTicket ticket{page_ + 1,        false, list_, rows_, asked_, ++sequence_,
                                indexOf<Record>()};
        nextsOut_.insert(ticket.asked);
        return PageRead<Record>(ticket);
    }
    // A write of `Record`, in the same order as its pages.
    template <typename Record = First>
    Write<Record> write() {
        return Write<Record>(++sequence_);
    }

    // The page of `ticket` came with `page`, of `totalPages`. A reload's page
    // is taken now, later or never (above); a next page now when it still
    // follows the rows shown. When it is taken the counter moves to it, the
    // patches of the writes accepted since it was asked go over it and `use`
    // gets it (the caller then replaces the rows with a reload's page or
    // appends a next page).
    void arrived(const PageTicket& ticket, int totalPages, Page page, Use use) {
        nextsOut_.erase(ticket.asked);
        if (ticket.list != list_) {
            forgetWrites();
            return;
        }
        if (ticket.reload) {
            reloads_.accepted(ticket.request, [this, ticket, totalPages, page = std::move(page),
                                               use = std::move(use)]() mutable {
                ++rows_;
                page_ = ticket.page;
                total_ = totalPages;
                taken(ticket, std::move(page), use);
            });
            forgetWrites();
            return;
        }
        if (follows(ticket)) {
            page_ = ticket.page;
            total_ = totalPages;
            taken(ticket, std::move(page), use);
        }
        forgetWrites();
    }
    // The request of `ticket` brought nothing. The rows and the counter stay;
    // `report` runs when the failure is the final word: for a reload, once no
    // newer or older reload can still bring a page; for a next page, when it
    // still followed the rows shown.
    void failed(const PageTicket& ticket, Outcome report) {
        nextsOut_.erase(ticket.asked);
        if (ticket.list != list_) {
            forgetWrites();
            return;
        }
        if (ticket.reload) {
            reloads_.failed(ticket.request, std::move(report));
        } else if (follows(ticket) && report) {
            report();
        }
        forgetWrites();
    }
    // The server took `write`: `patch` changes a page of its record asked
    // before it (above).
    template <typename Record>
    void writeAccepted(const Write<Record>& write, Patch patch) {
        if (patch) {
            writes_.emplace(write.number(), std::make_pair(indexOf<Record>(), std::move(patch)));
        }
        forgetWrites();
    }
    // The server did not take `write`: it patches nothing.
    template <typename Record>
    void writeFailed(const Write<Record>& /*write*/) {
        forgetWrites();
    }

    // The rows were emptied: the next page is page 1 again, and every answer
    // on its way is dropped.
    void clear() {
        ++list_;
        ++rows_;
        page_ = 0;
        total_ = 0;
        reloads_ = AnswerOrder();
        asked_ = 0;
        writes_.clear();
    }

    // Whether the rows shown reach the last page the server counted.
    bool atEnd() const { return total_ > 0 && page_ >= total_; }
    // Whether a reload is still on its way.
    bool isReloading() const { return reloads_.isLoading(); }
    // The last page the rows shown reach (0 before any).
    int page() const { return page_; }
    // The number of pages the last page taken counted (0 before any).
    int totalPages() const { return total_; }

  private:
    bool follows(const PageTicket& ticket) const {
        return ticket.request == asked_ && ticket.rows == rows_ && ticket.page == page_ + 1;
    }
    void taken(const PageTicket& ticket, Page page, const Use& use) {
        for (auto write = writes_.upper_bound(ticket.asked); write != writes_.end(); ++write) {
            if (write->second.first == ticket.record) {
                write->second.second(page);
            }
        }
        if (use) {
            use(std::move(page));
        }
    }
    // A patch is kept while a page asked before it may still be taken.
    void forgetWrites() {
        if (!reloads_.isLoading() && nextsOut_.empty()) {
            writes_.clear();
        }
    }

    int page_ = 0;
    int total_ = 0;
    std::uint64_t list_ = 0;
    std::uint64_t rows_ = 0;
    int asked_ = 0;     // the number of the newest reload asked
    int sequence_ = 0;  // numbers every page request and write
    AnswerOrder reloads_;
    std::multiset<int> nextsOut_;
    std::map<int, std::pair<std::size_t, Patch>> writes_;
};
