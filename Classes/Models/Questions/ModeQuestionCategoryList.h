/*
 * One page of the questions of a category, read with ModeBase's keys first. page, per_page and
 * total_entries place the page within the category.
 */
#pragma once

#include <QList>

#include "Models/ModeBase.h"
#include "Models/Questions/ModeMyQuestion.h"

// One page of the questions of a category, in display order.
struct ModeQuestionCategoryList : ModeBase {
    int page = 0;
    int per_page = 0;
    int total_entries = 0;
    // These are the same ModeMyQuestion records that ModeQuesAndQuesType lists for the member's
    // own set.
    QList<ModeMyQuestion> questions;

    static auto fields() {
        using R = ModeQuestionCategoryList;
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("page", &R::page),
                                              record::field("per_page", &R::per_page),
                                              record::field("total_entries", &R::total_entries),
                                              record::field("questions", &R::questions)));
    }
};
