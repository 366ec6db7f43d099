#pragma once

#include <QString>
#include <QStringView>

#include "Platform/Content/ContentRules.h"
#include "Platform/Content/TextRuns.h"

namespace platform {

// The plain-text form of a page that HtmlSanitizer has written, read in one
// pass over its text without the rich-text engine: what a screen shows when
// the page's layout did not come in time (OffThreadLayout). Tags are left
// out, a block (paragraph, line break, list item, cell, heading, rule, and
// every character the engine starts a block at) starts a new line, white
// space is folded as the engine folds it (kept inside pre, where each
// separator starts a line), references are read, noncharacters dropped, and
// the title, the style sheet and pictures show nothing: each line of the
// text is a line feed. The text is bounded so that laying it out is cheap
// whatever the page held: at most kMaxLines lines in all (the page's own
// lines past kMaxLines - kMaxBrokenLines go on the last of them, by spaces),
// and as TextRuns writes it: at most
// kMaxCharacters, twice the characters a page may keep (the white space
// between them counts here), runs broken, at most kMaxItems items and
// TextRuns::kMaxColourEmoji colour emoji (a text cut there ends with an
// ellipsis). No line is longer than kMaxLineCharacters (breaks TextRuns
// puts in not counted): a longer one goes on in lines of its own, so that
// each paragraph, one step of the engine's layout, is short; those lines
// are among the kMaxLines. Pure functions; any thread.
class PlainPage {
  public:
    static constexpr int kMaxLines = 500;
    static constexpr int kMaxCharacters = 2 * content::kMaxCharacters;
    // Items of the engine (TextRuns::Items): a page's text changes script,
    // direction and font far more often than a label's.
    static constexpr int kMaxItems = 10000;
    static constexpr int kMaxLineCharacters = 2000;
    // The most lines breaking long lines adds to kMaxCharacters of text: a
    // line is broken at a space or a break within a run's length of
    // kMaxLineCharacters, else at it (a character earlier before a pair of
    // surrogates).
    static constexpr int kMaxBrokenLines =
        kMaxCharacters / (kMaxLineCharacters - TextRuns::kMaxRunLength - 1) + 1;

    // `sanitized`: what HtmlSanitizer::sanitize wrote.
    static QString of(QStringView sanitized);
};

}  // namespace platform
