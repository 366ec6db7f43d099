#pragma once

#include <cstddef>
#include <cstdint>

// The tickets of a held record's requests (Util/HeldRecords.h). Every
// operation of HttpClientUtil that reads or writes a held record takes one:
// Read<Tag> for a read of the record Tag, Write<Tag> for a write. Only the
// order of the record's rule makes them, as it numbers the request, so a
// request sent outside that order, with another record's ticket, or with a
// read's ticket for a write, does not build. A ticket carries the request's
// number, which the order takes back with its answer.
//
// Plain values, copied freely (a completion keeps its request's ticket).

template <typename Record>
class NewestAnswer;
template <typename Record, typename Value>
class RecordOrder;
template <typename Page, typename... Records>
class PageCursor;
template <typename Record>
class NewestLoad;
template <typename Record>
class PageRead;

template <typename Record>
class Read {
  public:
    // The request's number in its order.
    int number() const { return number_; }

  private:
    explicit Read(int number) : number_(number) {}

    int number_;

    template <typename>
    friend class NewestAnswer;
    template <typename, typename>
    friend class RecordOrder;
    template <typename>
    friend class NewestLoad;
    template <typename>
    friend class PageRead;
};

template <typename Record>
class Write {
  public:
    int number() const { return number_; }

  private:
    explicit Write(int number) : number_(number) {}

    int number_;

    template <typename, typename>
    friend class RecordOrder;
    template <typename, typename...>
    friend class PageCursor;
};

// Where a page request of a paged list stands in its cursor's order: the
// page it asks, whether it is a reload, the rows it was asked for, and its
// place among the list's requests and writes.
struct PageTicket {
    int page = 1;
    bool reload = true;
    std::uint64_t list = 0;
    std::uint64_t rows = 0;
    int request = 0;         // the reload's number; for a next page, the last reload's
    int asked = 0;           // its place among the cursor's page requests and writes
    std::size_t record = 0;  // which of the cursor's records it reads
};

// A read of a page of Record: the ticket its operation takes, and where it
// stands in its cursor.
template <typename Record>
class PageRead : public Read<Record>, public PageTicket {
  private:
    explicit PageRead(const PageTicket& ticket) : Read<Record>(ticket.asked), PageTicket(ticket) {}

    template <typename, typename...>
    friend class PageCursor;
};
