#pragma once

#include <QString>

namespace platform {

// The form in which text from the server or from other members is laid out,
// so that the cost of measuring and drawing it stays bounded whatever the
// text holds:
//  - no run without a line-break opportunity (as the line breaker finds
//    them) longer than kMaxRunLength UTF-16 units: a zero-width space is put
//    into longer runs, never inside a surrogate pair nor before a mark;
//  - at most kMaxCombiningMarks marks (or joiners, emoji modifiers) after a
//    base character: the marks beyond are dropped;
//  - at most `maxCharacters` UTF-16 units of the given text, counting the
//    "…" that ends a cut text (the breaks put in come on top, at most one per
//    kMaxRunLength units).
// Ordinary text (words, Chinese sentences, emoji) comes back unchanged.
// Pure functions; any thread.
class TextRuns {
  public:
    static constexpr int kMaxRunLength = 200;
    static constexpr int kMaxCombiningMarks = 4;
    static constexpr QChar kBreak{0x200B};
    static constexpr QChar kEllipsis{0x2026};

    static QString canonical(const QString& text, int maxCharacters);

    // The longest stretch of the text without a line-break opportunity.
    static int longestRun(const QString& text);
    // The most marks (as counted above) that follow one base character.
    static int mostCombiningMarks(const QString& text);
};

}  // namespace platform
