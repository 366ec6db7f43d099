// The toolbar's text: the text field's events, sending, the emoji panel and
// deleting at the caret.
#include <QTextBoundaryFinder>

#include <algorithm>

#include "UIExtensions/Emoji/ZDFaceModel.h"
#include "ViewControllers/Messages/ChatInputToolbar.h"

using namespace platform;

// Any button state left over from a panel or voice mode is cleared, because the keyboard is about
// to replace them. Returning true always allows editing.
bool ChatInputToolbar::textViewShouldBeginEditing(TextView& textView) {
    if (delegate_ != nullptr) {
        delegate_->inputTextViewWillBeginEditing(textView);
    }
    faceButton_->setSelected(false);
    styleChangeButton_->setSelected(false);
    moreButton_->setSelected(false);
    return true;
}

void ChatInputToolbar::textViewDidBeginEditing(TextView& textView) {
    if (delegate_ != nullptr) {
        delegate_->inputTextViewDidBeginEditing(textView);
    }
}

void ChatInputToolbar::textViewDidEndEditing(TextView& textView) {
    textView.resignFirstResponder();
}

bool ChatInputToolbar::shouldChangeText(TextView& textView, int location, int /*length*/,
                                        const QString& replacement) {
    // The Send key arrives as a "\n" replacement. The text is sent instead, and returning false
    // keeps the newline out of the field.
    if (replacement == QStringLiteral("\n")) {
        sendCurrentText();
        return false;
    }
    if (replacement.isEmpty()) {
        // A selection goes as the platform deletes it; the delete key at the
        // caret takes a whole emoji code or system emoji.
        if (!textView.selectedRange().isEmpty()) {
            return true;
        }
        deleteEmojiFace();
        return false;
    }
    // Insertions starting at position 100 or later are refused. For example, typing at location 99
    // is accepted, but at 100 it is not.
    return location < kMaxEditPosition;
}

void ChatInputToolbar::textViewDidChange(TextView& /*textView*/) {
    remeasure();
}

void ChatInputToolbar::sendCurrentText() {
    const QString text = inputTextView_->text();
    // Empty text, or text with no delegate, is left in the field unsent.
    if (text.isEmpty() || delegate_ == nullptr) {
        return;
    }
    delegate_->didSendText(text);
    inputTextView_->setText(QString());
    remeasure();
}

void ChatInputToolbar::selectedChatFacePage(const std::optional<QString>& code, bool isDelete) {
    if (isDelete) {
        deleteEmojiFace();
        return;
    }
    // A face the table has no code for inserts nothing.
    if (!code || code->isEmpty()) {
        return;
    }
    // A face code is appended at the end of the text, not at the caret, and the field is then
    // remeasured.
    inputTextView_->setText(inputTextView_->text() + *code);
    remeasure();
}

void ChatInputToolbar::sendFace() {
    sendCurrentText();
}

QString ChatInputToolbar::text(const QString& text) {
    if (text.isEmpty()) {
        return text;
    }
    // The last grapheme boundary marks where a possible system emoji starts. For "ab😀", the start
    // is 2 and the result is "ab".
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    const qsizetype start = finder.toPreviousBoundary();
    if (start >= 0 && ZDFaceModel::isEmojiSequence(QStringView(text).mid(start))) {
        return text.left(start);
    }
    // One character; a surrogate pair is never split.
    const qsizetype size = text.size();
    const bool pair =
        size >= 2 && text.at(size - 1).isLowSurrogate() && text.at(size - 2).isHighSurrogate();
    return text.left(size - (pair ? 2 : 1));
}

QString ChatInputToolbar::deletingBackward(const QString& before) {
    if (before.isEmpty()) {
        return before;
    }
    const auto table = ZDFaceModel::faceTable();
    // Suffixes are tried from the shortest up, and the first one that matches a face-table key is
    // removed whole. For "你好[微笑]", only the 4-character suffix matches, which leaves "你好".
    for (qsizetype length = 1; length <= before.size(); ++length) {
        const QStringView suffix = QStringView(before).right(length);
        const bool isCode = std::any_of(table.begin(), table.end(),
                                        [&](const auto& entry) { return entry.first == suffix; });
        if (isCode) {
            return before.left(before.size() - length);
        }
    }
    return text(before);
}

void ChatInputToolbar::deleteEmojiFace() {
    const QString whole = inputTextView_->text();
    // The caret is kept within the text. At position 0 there is nothing before it to delete.
    const int caret =
        std::clamp(inputTextView_->caretPosition(), 0, static_cast<int>(whole.size()));
    if (caret == 0) {
        return;
    }
    const QString before = deletingBackward(whole.left(caret));
    // Text after the caret is kept unchanged, and the caret is placed at the end of the shortened
    // part.
    inputTextView_->setText(before + whole.mid(caret));
    inputTextView_->setSelectedRange(TextRange{static_cast<int>(before.size()), 0});
    remeasure();
}
