#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// Brings HTML from outside (a page, a message, a notice) into a shape Qt's
// rich-text engine shows in bounded time, in one pass over the text:
// - script elements and "on…" handler attributes are dropped, and so is an
//   element hidden by an inline "display: none" with what it holds (up to
//   the first closing tag of its name; an element never closed loses only
//   its tag);
// - tables nested deeper than kMaxTableDepth, and those past the first
//   kMaxTables, are flattened (their cells become text), as the engine's
//   table layout grows exponentially with depth;
// - at most kMaxElements tags are kept, nested at most kMaxDepth deep
//   (elements the engine closes by themselves, such as paragraphs and list
//   items, do not count); beyond that only the text is, as the engine's
//   layout of nested blocks grows with the square of their depth.
// - a size, spacing or style attribute that names a length of five digits
//   or more is dropped, as the engine's fixed-point layout wraps round past
//   its range (and lays a table padded by such a length out without end).
// Every tag kept is written anew (attributes quoted, odd attribute names
// dropped) and a '<' that opens no tag is written as "&lt;", so what comes
// out holds no "<script" and no tag the engine could read otherwise than
// this pass did. Comments, declarations and links (to style sheets, never
// loaded) are dropped.
class HtmlSanitizer {
  public:
    static constexpr int kMaxTableDepth = 6;
    static constexpr int kMaxTables = 1000;
    static constexpr int kMaxElements = 10000;
    static constexpr int kMaxDepth = 32;

    struct Result {
        QString html;
        int elements = 0;         // tags kept
        int droppedElements = 0;  // tags beyond kMaxElements or kMaxDepth
        int flattenedTables = 0;  // tables beyond kMaxTableDepth or kMaxTables
        int hiddenElements = 0;
        int scripts = 0;
    };

    static Result sanitize(QStringView html);
};

}  // namespace platform
