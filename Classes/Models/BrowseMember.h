#pragma once

#include <QString>

// What a member profile needs of the member it is opened for: the member's
// uid, and whether its bottom action writes (closes the profile) instead of
// greeting. Every list row that can open a profile (search results,
// visitors, followers) is one, so an opener hands its own row over as it is.
struct BrowseMember {
    QString uid;
    bool isWriteLetter = false;
};
