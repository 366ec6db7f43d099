#pragma once

#include <QString>

// One row of a profile-like table: the row type picks the cell that shows
// it (each screen gives the numbers its own meaning), the next type names
// the section a title row heads, and the height is the row's in points. A
// plain record, never decoded from an answer.
struct ModeUserDetails {
    int error = 0;
    QString error_reason;
    QString messages;
    int userDetailsType = 0;
    int userDetailsTypeNext = 0;
    float width = 0;
    double cell_height = 0;
    int total_albums = 0;

    ModeUserDetails() = default;
    ModeUserDetails(int type, const QString& title, int height)
        : messages(title), userDetailsType(type), cell_height(height) {}
    ModeUserDetails(int type, int next, const QString& title, int height)
        : messages(title), userDetailsType(type), userDetailsTypeNext(next), cell_height(height) {}

    static ModeUserDetails initWithParam(int type, const QString& title, int height) {
        return initWithParam(type, 0, title, height);
    }
    static ModeUserDetails initWithParam(int type, int nextType, const QString& title, int height) {
        return {type, nextType, title, height};
    }
};
