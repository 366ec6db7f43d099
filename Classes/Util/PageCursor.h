#pragma once

#include <cstdint>

// The page counter of one paged list, kept with the rows it describes.
//
// A list asks its first page on a reload and the page after its rows at its
// end; each request takes a ticket, and its answer is used only if
// `arrived` says so. The counter moves only when the page a ticket asked
// arrives: a failed page leaves it, so the end of the list asks the same
// page again. A reload supersedes every page on its way: a page asked before
// it (an older reload or a next page) and answered after it is dropped, and
// so is a next page that no longer follows the rows shown. A failed reload
// leaves the rows and their counter as they were. `clear` goes with emptying
// the rows (another tab or segment): the counter starts again, and whatever
// is on its way is dropped.
//
// Plain data, main thread only.
class PageCursor {
  public:
    // One request of the list: the page it asks and the reload it follows.
    struct Ticket {
        int page = 1;
        bool reload = true;
        std::uint64_t list = 0;
    };

    // A reload: page 1, superseding every page on its way.
    Ticket reload() { return Ticket{1, true, ++list_}; }
    // The page after the rows shown.
    Ticket next() const { return Ticket{page_ + 1, false, list_}; }
    // Whether the rows shown reach the last page the server counted.
    bool atEnd() const { return total_ > 0 && page_ >= total_; }
    // Whether the answer to `ticket` is still wanted: no reload came after
    // it, and a next page follows the rows shown.
    bool wanted(const Ticket& ticket) const {
        return ticket.list == list_ && (ticket.reload || ticket.page == page_ + 1);
    }
    // The page of `ticket` arrived, of `totalPages`: if it is still wanted
    // the counter moves to it (the caller then replaces the rows with page 1
    // or appends the next page) and true is returned; else nothing changes.
    bool arrived(const Ticket& ticket, int totalPages) {
        if (!wanted(ticket)) {
            return false;
        }
        page_ = ticket.page;
        total_ = totalPages;
        return true;
    }
    // The rows were emptied: the next page is page 1 again, and every page
    // on its way is dropped.
    void clear() {
        ++list_;
        page_ = 0;
        total_ = 0;
    }

    // The last page the rows shown reach (0 before any).
    int page() const { return page_; }
    // The number of pages the last arrived page counted (0 before any).
    int totalPages() const { return total_; }

  private:
    int page_ = 0;
    int total_ = 0;
    std::uint64_t list_ = 0;
};
