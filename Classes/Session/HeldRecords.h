#pragma once

#include <QString>

#include <span>

// Every record the app holds from the server, with the operations of
// HttpClientUtil that read it and those that write it, and the rule that
// orders their answers; then every other operation, with the reason its
// answer needs no order. A new operation belongs in one of the two lists
// (a test holds every operation of the endpoint table and every operation
// of its own shape to it), and a record's rule says which class orders it:
//
// - ReadsAndWrites (Util/RecordOrder): reads and writes are numbered in one
//   order; the newest accepted read decides, and a read asked before an
//   accepted write keeps what the write changed (or is dropped, for a write
//   that is the whole record). Where the newest request fails, the last
//   accepted answer decides.
// - NewestRead (Util/NewestAnswer): the app only reads it; the newest
//   accepted answer decides, and where the newest request fails the last
//   accepted one does.
// - Paged (Util/PageCursor): a paged list; a reload supersedes every page
//   still out, and its rule keeps what came.
// - OneAtATime (Util/NewestLoad, or a flag of the screen's): one load on its
//   way at a time, or a new one supersedes it.
//
// Plain constant data.
class HeldRecords {
  public:
    enum class Rule { ReadsAndWrites, NewestRead, Paged, OneAtATime };

    struct Record {
        const char* name;
        Rule rule;
        const char* reads;   // operation names, separated by commas
        const char* writes;  // the same; "" when the app never writes it
        const char* keptBy;  // the class that holds the record and its order
    };
    // An operation whose answer is no record the app holds: it goes to the
    // screen that sent it, once, and nothing read is ordered against it.
    struct Action {
        const char* operation;
        const char* why;
    };

    static std::span<const Record> records();
    static std::span<const Action> actions();
    static bool reads(const Record& record, const QString& operation);
    static bool writes(const Record& record, const QString& operation);
};
