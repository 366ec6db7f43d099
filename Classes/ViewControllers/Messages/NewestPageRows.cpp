#include "ViewControllers/Messages/NewestPageRows.h"

#include <QHash>

#include <tuple>

namespace {

// For each message of the page, the row that shows it already (by chat_id,
// the rows' order kept), or -1.
std::vector<int> rowsShowing(const QList<MessageRecord>& shown, const QList<MessageRecord>& page) {
    QHash<QString, int> shownAt;
    for (int i = 0; i < shown.size(); ++i) {
        if (shown.at(i)->hasChatId() && !shownAt.contains(shown.at(i)->chat_id)) {
            shownAt.insert(shown.at(i)->chat_id, i);
        }
    }
    std::vector<int> match(size_t(page.size()), -1);
    int last = -1;
    for (int j = 0; j < page.size(); ++j) {
        const auto it =
            page.at(j)->hasChatId() ? shownAt.constFind(page.at(j)->chat_id) : shownAt.constEnd();
        if (it != shownAt.constEnd() && *it > last) {
            match[size_t(j)] = *it;
            last = *it;
        }
    }
    return match;
}

}  // namespace

bool NewestPageRows::isCopyOf(const ModeMessagesUserDialogue& sent,
                              const ModeMessagesUserDialogue& copy) {
    if (copy.is_self != 1 || copy.content_type != sent.content_type) {
        return false;
    }
    switch (sent.type()) {
        case MessageContentType::Text:
        case MessageContentType::TextBurn:
        case MessageContentType::TextBottle:
            return copy.content == sent.content;
        default:
            return true;  // a picture's or voice's content is the server's address
    }
}

bool NewestPageRows::sameMessage(const ModeMessagesUserDialogue& a,
                                 const ModeMessagesUserDialogue& b) {
    return std::apply(
        [&](const auto&... field) { return ((a.*(field.member) == b.*(field.member)) && ...); },
        ModeMessagesUserDialogue::fields());
}

NewestPageRows NewestPageRows::between(const QList<MessageRecord>& shown,
                                       const QList<MessageRecord>& page) {
    NewestPageRows change;
    change.rows = page;
    const std::vector<int> match = rowsShowing(shown, page);
    int row = 0;             // the first row shown not yet accounted for
    std::vector<int> fresh;  // the page's messages since the last one shown already
    // Rows shown up to `end` (not included) that the page does not bring
    // again: a sent row takes its copy among `fresh`, the others go.
    const auto closeGap = [&](int end) {
        size_t next = 0;
        for (; row < end; ++row) {
            const ModeMessagesUserDialogue& gone = *shown.at(row);
            size_t copy = next;
            while (!gone.hasChatId() && copy < fresh.size() &&
                   !isCopyOf(gone, *page.at(fresh[copy]))) {
                ++copy;
            }
            if (gone.hasChatId() || copy == fresh.size()) {
                change.deleted.push_back(row);
                continue;
            }
            for (; next < copy; ++next) {
                change.inserted.push_back(fresh[next]);
            }
            change.reloaded.push_back(row);
            ++next;
        }
        for (; next < fresh.size(); ++next) {
            change.inserted.push_back(fresh[next]);
        }
        fresh.clear();
    };
    for (int j = 0; j < page.size(); ++j) {
        const int kept = match[size_t(j)];
        if (kept < 0) {
            fresh.push_back(j);
            continue;
        }
        closeGap(kept);
        if (sameMessage(*shown.at(kept), *page.at(j))) {
            change.rows[j] = shown.at(kept);  // its local state (cached file, height) stays
        } else {
            change.reloaded.push_back(kept);
        }
        row = kept + 1;
    }
    closeGap(int(shown.size()));
    return change;
}
