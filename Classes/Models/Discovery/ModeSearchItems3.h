#pragma once

#include <QtGlobal>

#include "Models/ModeSearchItem.h"

// One row of the destiny list: three members and the row's layout (1 and 2
// the large layouts, 3 the low one). Built by the client from a member page,
// never decoded from an answer.
struct ModeSearchItems3 {
    ModeSearchItem item0;  // first small avatar
    ModeSearchItem item1;  // second small avatar
    ModeSearchItem item2;  // the large avatar with the nickname
    qint64 viewtype = 3;
};
