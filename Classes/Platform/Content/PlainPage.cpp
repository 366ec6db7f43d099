/*
 * Turns sanitized page markup into plain text in one pass and bounds it so that laying it out
 * stays cheap. Reader walks the page, dropping tags, hiding title and style contents, breaking
 * lines at block elements and folding white space outside pre. of then trims trailing line feeds
 * and joins the lines past kMaxLines - kMaxBrokenLines onto the last kept one with spaces. It
 * breaks overlong lines with withLinesBroken and leaves the remaining bounds to
 * TextRuns::canonical.
 */
#include "Platform/Content/PlainPage.h"

#include <QStringList>

#include <algorithm>
#include <array>

#include "Platform/Content/CharacterReferences.h"
#include "Platform/Content/TextRuns.h"

namespace platform {

namespace {

// Names are compared exactly as given, and element passes them lower-cased; closing tags of these
// elements break lines too.
bool isBlock(QStringView name) {
    static constexpr std::array<QStringView, 24> kBlocks = {
        u"p",  u"div", u"br", u"li", u"tr", u"td",    u"th",         u"h1",
        u"h2", u"h3",  u"h4", u"h5", u"h6", u"pre",   u"blockquote", u"ul",
        u"ol", u"dl",  u"dt", u"dd", u"hr", u"table", u"center",     u"body"};
    return std::find(kBlocks.begin(), kBlocks.end(), name) != kBlocks.end();
}

bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// The text of the page with its tags read: lines by blocks, white space
// folded outside pre.
class Reader {
  public:
    QString read(QStringView page) {
        qsizetype at = 0;
        while (at < page.size()) {
            const qsizetype tag = page.indexOf(u'<', at);
            const qsizetype textEnd = tag < 0 ? page.size() : tag;
            // References are decoded one piece between tags at a time, and only outside title and
            // style.
            if (hidden_ == 0) {
                text(CharacterReferences::decoded(page.mid(at, textEnd - at)));
            }
            if (tag < 0) {
                break;
            }
            const qsizetype close = page.indexOf(u'>', tag);
            // A '<' with no '>' after it ends the reading, and everything from it on is left out.
            if (close < 0) {
                break;
            }
            element(page.mid(tag + 1, close - tag - 1));
            at = close + 1;
        }
        return out_;
    }

  private:
    void element(QStringView tag) {
        const bool closing = tag.startsWith(u'/');
        QStringView name = closing ? tag.mid(1) : tag;
        qsizetype end = 0;
        // The name ends at white space or '/', so "br/" and "br class=x" both give "br".
        while (end < name.size() && !isSpace(name[end]) && name[end] != u'/') {
            ++end;
        }
        const QString lower = name.first(end).toString().toLower();
        if (lower == u"title" || lower == u"style") {
            // The depths count nested tags, and a stray closing tag cannot push them below zero
            // and so leave a later opening tag's contents shown.
            hidden_ = closing ? std::max(0, hidden_ - 1) : hidden_ + 1;
        } else if (lower == u"pre") {
            pre_ = closing ? std::max(0, pre_ - 1) : pre_ + 1;
        }
        if (isBlock(lower)) {
            lineBreak();
        }
    }

    // A separator is read as markup reads it: one that starts a block starts
    // a line here, and outside pre a line feed or a line separator is white
    // space; in pre each of them starts a line. Noncharacters show nothing.
    void text(const QString& piece) {
        for (qsizetype i = 0; i < piece.size(); ++i) {
            const QChar c = piece[i];
            // A surrogate pair is read as one code point, while a high surrogate at the very end
            // is read alone.
            const char32_t code = c.isHighSurrogate() && i + 1 < piece.size()
                                      ? QChar::surrogateToUcs4(c, piece[i + 1])
                                      : char32_t(c.unicode());
            if (TextRuns::isNoncharacter(code)) {
                // When a supplementary noncharacter is dropped, its low surrogate is skipped too.
                i += code > 0xFFFF ? 1 : 0;
                continue;
            }
            const TextRuns::Separator kind = TextRuns::separator(code);
            if (pre_ > 0) {
                if (c == u'\r') {
                    continue;
                }
                if (kind != TextRuns::Separator::None) {
                    out_ += u'\n';
                    continue;
                }
                out_ += c;
                continue;
            }
            if (kind == TextRuns::Separator::Block) {
                lineBreak();
                continue;
            }
            if (isSpace(c) || kind != TextRuns::Separator::None) {
                space_ = true;
                continue;
            }
            // A pending space is written only before a visible character, and never at the start
            // of the text or of a line, so leading and trailing white space vanish.
            if (space_ && !out_.isEmpty() && !out_.endsWith(u'\n')) {
                out_ += u' ';
            }
            space_ = false;
            out_ += c;
        }
    }

    void lineBreak() {
        // A space pending before a block is dropped, and at most one line feed ends a line, so
        // empty blocks add no empty lines.
        space_ = false;
        if (!out_.isEmpty() && !out_.endsWith(u'\n')) {
            out_ += u'\n';
        }
    }

    QString out_;
    bool space_ = false;
    // The depth of open title and style elements; text is kept only at zero.
    int hidden_ = 0;
    // The depth of open pre elements; above zero, white space is kept.
    int pre_ = 0;
};

// `text` with each line longer than kMaxLineCharacters broken into lines
// of at most that many: at the last space or break before the cap when the
// line has one near it, else at the cap (never inside a surrogate pair).
QString withLinesBroken(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / PlainPage::kMaxLineCharacters);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        end = end < 0 ? text.size() : end;
        while (end - start > PlainPage::kMaxLineCharacters) {
            qsizetype cut = start + PlainPage::kMaxLineCharacters;
            const qsizetype space = std::max(text.lastIndexOf(u' ', cut - 1),
                                             text.lastIndexOf(TextRuns::kBreak, cut - 1));
            // A space or break within kMaxRunLength before the cap moves the cut just after it, so
            // it ends the piece. Otherwise the cut stays at start + kMaxLineCharacters, stepping
            // back one place when that would split a surrogate pair.
            if (space > cut - TextRuns::kMaxRunLength) {
                cut = space + 1;
            } else if (text.at(cut).isLowSurrogate()) {
                --cut;
            }
            out += QStringView(text).mid(start, cut - start);
            out += u'\n';
            start = cut;
        }
        out += QStringView(text).mid(start, end - start);
        if (end < text.size()) {
            out += u'\n';
        }
        start = end + 1;
    }
    return out;
}

}  // namespace

QString PlainPage::of(QStringView sanitized) {
    QString text = Reader().read(sanitized);
    // Trailing line feeds go first, so empty last lines count against no limit.
    while (text.endsWith(u'\n')) {
        text.chop(1);
    }
    qsizetype at = -1;
    // Finds the line feed that ends line kMaxLines - kMaxBrokenLines; from it on, every line feed
    // becomes a space. That leaves room for the kMaxBrokenLines that breaking may add. With fewer
    // line feeds, at ends at -1 and nothing is joined.
    for (int line = 0; line < kMaxLines - kMaxBrokenLines && at < text.size(); ++line) {
        at = text.indexOf(u'\n', at + 1);
        if (at < 0) {
            break;
        }
    }
    if (at >= 0) {
        text.replace(at, text.size() - at, text.mid(at).replace(u'\n', u' '));
    }
    // Lines are broken before canonical, so the breaks it adds are not counted against
    // kMaxLineCharacters.
    return TextRuns::canonical(withLinesBroken(text), kMaxCharacters, TextRuns::kMaxColourEmoji,
                               kMaxItems);
}

}  // namespace platform
