#pragma once

#include <QString>

#include "Models/Record.h"

// One category of the question catalogue; its id goes out as category_id.
struct ModeQuestionType {
    int id = 0;
    int rank = 0;
    QString title;
    QString status_text;
    QString color;
    QString icon_url;

    static auto fields() {
        using R = ModeQuestionType;
        return std::make_tuple(
            record::field("id", &R::id), record::field("rank", &R::rank),
            record::field("title", &R::title), record::field("status_text", &R::status_text),
            record::field("color", &R::color), record::field("icon_url", &R::icon_url));
    }
};
