/*
 * Keeps the text, an anchor and a caret as UTF-16 offsets, where the anchor may lie after the
 * caret, plus marked_, the composing string that stands in place of the selection without being
 * part of the text yet. All edits go through subclass hooks: acceptedText filters input,
 * replaceCharacters decides on a change and applies it with applyReplacement, and
 * editingStateDidChange redraws. The composed* methods return the text and ranges as displayed,
 * with the marked text spliced in and dots applied for secure entry. Left and right moves step by
 * grapheme cluster, so a surrogate pair or combining sequence is never split.
 */
#include "Platform/Views/TextInput.h"

#include <QTextBoundaryFinder>

#include <algorithm>

#include "Platform/Services/Pasteboard.h"

namespace platform {

TextRange TextInput::selectedRange() const {
    // Example: anchor 5 and caret 2 give {2, 3}.
    const int from = std::min(anchor_, caret_);
    return TextRange{from, std::abs(caret_ - anchor_)};
}

int TextInput::previousPosition(int position) const {
    if (position <= 0) {
        return 0;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text_);
    // A position past the end is clamped to the text's size. No previous boundary yields 0.
    finder.setPosition(std::min<qsizetype>(position, text_.size()));
    const qsizetype previous = finder.toPreviousBoundary();
    return previous < 0 ? 0 : int(previous);
}

bool TextInput::isCharacterBoundary(int position) const {
    // Both ends of the text always count as boundaries.
    if (position <= 0 || position >= text_.size()) {
        return true;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text_);
    finder.setPosition(position);
    return finder.isAtBoundary();
}

int TextInput::nextPosition(int position) const {
    if (position >= text_.size()) {
        return int(text_.size());
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text_);
    finder.setPosition(std::max(0, position));
    const qsizetype next = finder.toNextBoundary();
    return next < 0 ? int(text_.size()) : int(next);
}

// Only clamps the two offsets. It neither widens to graphemes nor clears marked text.
void TextInput::select(int anchor, int caret) {
    const int size = int(text_.size());
    anchor_ = std::clamp(anchor, 0, size);
    caret_ = std::clamp(caret, 0, size);
    editingStateDidChange();
}

void TextInput::setSelectedRange(TextRange range) {
    marked_.clear();
    const int size = int(text_.size());
    int from = std::clamp(range.location, 0, size);
    int to = std::clamp(range.end(), from, size);
    // Widen to whole characters.
    if (!isCharacterBoundary(from)) {
        from = previousPosition(from);
    }
    if (!isCharacterBoundary(to)) {
        to = nextPosition(to);
    }
    select(from, to);
}

void TextInput::selectAll() {
    marked_.clear();
    select(0, int(text_.size()));
}

int TextInput::lineStart(int position) const {
    // The search starts at position - 1, so a caret just after a newline stays on its own line. No
    // newline gives -1 + 1 = 0.
    const qsizetype newline =
        position > 0 ? text_.lastIndexOf(QLatin1Char('\n'), position - 1) : -1;
    return int(newline + 1);
}

int TextInput::lineEnd(int position) const {
    const qsizetype newline = text_.indexOf(QLatin1Char('\n'), position);
    // Returns the newline's own index, so the caret stops before the break.
    return newline < 0 ? int(text_.size()) : int(newline);
}

int TextInput::positionOnOtherLine(int position, int lines) const {
    // Without a layout: the start or end of the text.
    (void)position;
    return lines < 0 ? 0 : int(text_.size());
}

void TextInput::moveCaret(CaretMove move, bool extend) {
    if (hasMarkedText()) {
        unmarkText();
    }
    const TextRange range = selectedRange();
    int to = caret_;
    switch (move) {
        case CaretMove::Left:
            // Without extend, a selection collapses to its start instead of stepping one
            // character.
            to = !extend && !range.isEmpty() ? range.location : previousPosition(caret_);
            break;
        case CaretMove::Right:
            to = !extend && !range.isEmpty() ? range.end() : nextPosition(caret_);
            break;
        case CaretMove::Up:
            to = positionOnOtherLine(caret_, -1);
            break;
        case CaretMove::Down:
            to = positionOnOtherLine(caret_, 1);
            break;
        case CaretMove::LineStart:
            to = lineStart(caret_);
            break;
        case CaretMove::LineEnd:
            to = lineEnd(caret_);
            break;
        case CaretMove::DocumentStart:
            to = 0;
            break;
        case CaretMove::DocumentEnd:
            to = int(text_.size());
            break;
    }
    // Extending keeps the anchor; otherwise the selection collapses onto the new caret.
    select(extend ? anchor_ : to, to);
}

void TextInput::setMarkedText(const QString& text) {
    marked_ = text;
    editingStateDidChange();
}

void TextInput::unmarkText() {
    const QString committed = marked_;
    marked_.clear();
    if (!committed.isEmpty()) {
        // Committing through insertText makes composed text pass the same filtering and delegate
        // check as typing.
        insertText(committed);
    } else {
        editingStateDidChange();
    }
}

void TextInput::insertText(const QString& text) {
    marked_.clear();
    const QString typed = acceptedText(text);
    const TextRange range = selectedRange();
    // Nothing is replaced only when the filter leaves nothing and the selection is empty. A
    // selection is still deleted even if every typed character is refused.
    if (typed.isEmpty() && range.isEmpty()) {
        editingStateDidChange();
        return;
    }
    if (!replaceCharacters(range, typed)) {
        editingStateDidChange();
    }
}

void TextInput::deleteBackward() {
    if (hasMarkedText()) {
        // Removes the last UTF-16 unit, or both units of a trailing surrogate pair.
        marked_.chop(marked_.size() >= 2 && marked_.back().isLowSurrogate() ? 2 : 1);
        editingStateDidChange();
        return;
    }
    TextRange range = selectedRange();
    if (range.isEmpty()) {
        if (caret_ == 0) {
            return;
        }
        const int from = previousPosition(caret_);
        range = TextRange{from, caret_ - from};
    }
    replaceCharacters(range, QString());
}

bool TextInput::copy() const {
    const TextRange range = selectedRange();
    // Secure text is never copied, and because cut depends on copy it cannot be cut either.
    if (range.isEmpty() || isSecure()) {
        return false;
    }
    Pasteboard::general().setString(text_.mid(range.location, range.length));
    return true;
}

bool TextInput::cut() {
    if (!copy()) {
        return false;
    }
    return replaceCharacters(selectedRange(), QString());
}

bool TextInput::paste() {
    // Pasted text is filtered before the delegate sees it. A paste that filters to nothing leaves
    // the selection alone.
    const QString pasted = acceptedText(Pasteboard::general().string());
    if (pasted.isEmpty()) {
        return false;
    }
    marked_.clear();
    return replaceCharacters(selectedRange(), pasted);
}

// Sets the text directly, with no delegate call and no redraw, and collapses the caret to the end.
void TextInput::storeText(const QString& text) {
    text_ = text;
    marked_.clear();
    anchor_ = caret_ = int(text_.size());
}

void TextInput::applyReplacement(TextRange range, const QString& replacement) {
    text_.replace(range.location, range.length, replacement);
    anchor_ = caret_ = range.location + int(replacement.size());
}

QString TextInput::composedText() const {
    QString shown = text_;
    if (hasMarkedText()) {
        const TextRange range = selectedRange();
        // Marked text is shown in place of the selected range.
        shown.replace(range.location, range.length, marked_);
    }
    if (isSecure()) {
        // fill keeps the length, so composed positions still match the laid-out dots.
        shown.fill(QChar(0x25CF));
    }
    return shown;
}

int TextInput::composedCaret() const {
    return hasMarkedText() ? selectedRange().location + int(marked_.size()) : caret_;
}

TextRange TextInput::composedSelection() const {
    return hasMarkedText() ? TextRange{composedCaret(), 0} : selectedRange();
}

TextRange TextInput::composedMarkedRange() const {
    return hasMarkedText() ? TextRange{selectedRange().location, int(marked_.size())}
                           : TextRange{caret_, 0};
}

}  // namespace platform
