#pragma once

#include <QSet>
#include <QString>

// Appends to `rows` the rows of `page` whose key `keyOf` gives is not among
// them yet; a row without a key (empty) is always appended. A list that adds
// pages so keeps one row per item when a next page repeats rows (the list
// moved on the server between two pages).
template <typename Rows, typename Page, typename KeyOf>
void appendNew(Rows& rows, const Page& page, KeyOf keyOf) {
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
