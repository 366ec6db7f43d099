#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// The character references of HTML text ("&amp;", "&nbsp;", "&#21478;",
// "&#x53E6;") read as the rich-text engine reads them, so that text can be
// counted and cut by the characters it shows, not by how it is written;
// and text written back in one escaped form the engine reads the same.
//
// A reference is read when a ';' ends it within kMaxReferenceLength
// characters after the '&' with no white space before: the named
// references the engine knows (those of HTML 4, and "apos", "percnt",
// "AMP", "GT", "LT", "QUOT"), and numbers
// in decimal or hexadecimal, the numbers 128-159 read as Windows-1252 as the
// engine does. A number that names no character (0, a surrogate, past
// U+10FFFF) reads as U+FFFD. Any other '&' is a character of its own.
// Pure functions; any thread.
class CharacterReferences {
  public:
    static constexpr int kMaxReferenceLength = 8;

    // Appends the text with its references read.
    static void appendDecoded(QStringView text, QString& out);
    // Appends the text with '&' and '<' written as references: what
    // appendDecoded reads back as the text.
    static void appendEscaped(QStringView text, QString& out);

    static QString decoded(QStringView text);
    static QString escaped(QStringView text);
};

}  // namespace platform
