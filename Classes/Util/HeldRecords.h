#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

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
// Every order object is made for a record of this list and numbers each
// request by the operation it sends (Util/OrderedRecord.h): the record's name
// and its rule are looked up as the program is built, the operation as it is
// numbered. Plain constant data, in this header so that the lookups can run
// at build time; the records are below the class.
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

    static constexpr std::span<const Record> records();
    static std::span<const Action> actions();
    // The place in records() of the record named `name`; records().size()
    // when the list holds no such record.
    static constexpr std::size_t indexOf(std::string_view name);
    static constexpr bool reads(const Record& record, std::string_view operation) {
        return listed(record.reads, operation);
    }
    static constexpr bool writes(const Record& record, std::string_view operation) {
        return listed(record.writes, operation);
    }
    // Whether a record reads or writes `operation`.
    static constexpr bool held(std::string_view operation);

  private:
    static constexpr bool listed(std::string_view names, std::string_view operation) {
        while (!names.empty()) {
            const auto comma = names.find(',');
            if (names.substr(0, comma) == operation) {
                return true;
            }
            names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
        }
        return false;
    }
};

namespace held_records {

using Rule = HeldRecords::Rule;

inline constexpr std::array kRecords = {
    // The session's own records.
    HeldRecords::Record{"own record", Rule::ReadsAndWrites, "getUserSelf", "updateUser",
                        "UsersManager"},
    HeldRecords::Record{"privacy switches", Rule::ReadsAndWrites, "getPrivacy", "setPrivacy",
                        "UsersManager"},
    HeldRecords::Record{"radar confirmation", Rule::NewestRead, "getRadarConfirm", "",
                        "UsersManager; the tab frame reads it once as it is built"},
    HeldRecords::Record{"welcome recommendations", Rule::OneAtATime, "getPk", "",
                        "UsersManager (one fetch per sign-up, kept for the member who asked)"},
    // Records of one screen.
    HeldRecords::Record{"integrity", Rule::NewestRead, "getHonest", "", "Credit"},
    HeldRecords::Record{"question set", Rule::ReadsAndWrites, "getQuesAndQuesCategory",
                        "saveQuestion",
                        "ZDResetQuestionInfoController; the picker's save leaves for the "
                        "editor, which reads the set again as it comes back"},
    HeldRecords::Record{"voice greeting", Rule::ReadsAndWrites, "getVoiceRingMessages",
                        "setVoiceRingMessage", "RecordVoiceViewController"},
    HeldRecords::Record{"member profile", Rule::NewestRead, "getUser", "",
                        "UserDetails; UserDetails2 keeps the newest load only"},
    HeldRecords::Record{"gift details", Rule::NewestRead, "getGiftDesc", "",
                        "Custom2ViewController"},
    HeldRecords::Record{"own album", Rule::ReadsAndWrites, "getAlbum", "uploadPhotos,deleteAlbums",
                        "AlbumViewController (read once as it loads)"},
    // Paged lists (their rule: Util/PageCursor).
    HeldRecords::Record{"conversation list", Rule::Paged, "getMessages", "deleteMessages",
                        "Messages"},
    HeldRecords::Record{"follow list", Rule::Paged, "getFollows", "deleteFollowers", "Messages"},
    HeldRecords::Record{"conversation", Rule::Paged, "getChatMessages",
                        "chat,sendImageAndAudio,deleteChatMessage",
                        "MessagerViewController, MessageUser"},
    HeldRecords::Record{"gifts received", Rule::Paged, "getUsersGifts", "",
                        "MyGiftListViewController"},
    HeldRecords::Record{"gifts given", Rule::Paged, "getUserSendGifts", "",
                        "MyGiftListViewController"},
    HeldRecords::Record{"gift shop", Rule::Paged, "getShopGifts", "", "GiftShopViewController"},
    HeldRecords::Record{"category questions", Rule::Paged, "getQuesCategoryList", "",
                        "ZDSelectQuestionController"},
    HeldRecords::Record{"search results", Rule::Paged, "getSearch", "", "Search"},
    // Lists loaded one at a time.
    HeldRecords::Record{"destiny list", Rule::OneAtATime, "getFate", "", "FatePages"},
    HeldRecords::Record{"radar list", Rule::OneAtATime, "getRadar", "", "NearbyRadarScreen"},
    HeldRecords::Record{"shake result", Rule::OneAtATime, "getShake", "", "Shake"},
    HeldRecords::Record{"visitors", Rule::OneAtATime, "getVisit", "", "MemberListScreen"},
    HeldRecords::Record{"followers of me", Rule::OneAtATime, "getFollowsMe", "",
                        "MemberListScreen"},
    HeldRecords::Record{"notices", Rule::OneAtATime, "getNotifies", "", "NotifyManager"},
};

}  // namespace held_records

constexpr std::span<const HeldRecords::Record> HeldRecords::records() {
    return held_records::kRecords;
}

constexpr std::size_t HeldRecords::indexOf(std::string_view name) {
    std::size_t at = 0;
    while (at < held_records::kRecords.size() && name != held_records::kRecords[at].name) {
        ++at;
    }
    return at;
}

constexpr bool HeldRecords::held(std::string_view operation) {
    for (const Record& record : held_records::kRecords) {
        if (reads(record, operation) || writes(record, operation)) {
            return true;
        }
    }
    return false;
}
