/*
 * Splits a SQL script by walking it one character at a time and copying each character into the
 * current statement. Quoted text and comments are copied whole, so a semicolon inside them never
 * ends a statement. The walk also keeps the last word or mark it saw. That lets a semicolon inside
 * a CREATE TRIGGER body pass through, unless it directly follows END.
 */
#include "Store/SqlScript.h"

#include <QRegularExpression>

namespace SqlScript {

namespace {

// Letters and digits of any script count, plus the underscore, so a name like end_time stays one
// word and never reads as END.
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Matched against the statement gathered so far, with leading whitespace allowed; the word
// boundary keeps "create triggers" from matching.
bool startsTrigger(const QString& statement) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*create\s+(temp\s+|temporary\s+)?trigger\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(statement).hasMatch();
}

bool opensQuote(QChar c) {
    return c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') ||
           c == QLatin1Char('[');
}

// The end (one past the closing mark) of the quoted text that opens at `i`.
qsizetype quotedEnd(const QString& script, qsizetype i) {
    const qsizetype n = script.size();
    const QChar c = script.at(i);
    const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
    qsizetype j = i + 1;
    // Example: in 'it''s' the doubled quote is stepped over, so the end lands after the final
    // quote; a quote never closed runs to the end of the script.
    while (j < n) {
        if (script.at(j) == close) {
            // A doubled quote stands for one quote inside the text.
            if (close != QLatin1Char(']') && j + 1 < n && script.at(j + 1) == close) {
                j += 2;
                continue;
            }
            break;
        }
        ++j;
    }
    return j < n ? j + 1 : n;
}

// The end of the comment that opens at `i`, or -1 when none opens there.
qsizetype commentEnd(const QString& script, qsizetype i) {
    const qsizetype n = script.size();
    const QChar c = script.at(i);
    const QChar next = i + 1 < n ? script.at(i + 1) : QChar();
    if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
        // A line comment stops before its newline, which the walk then copies as an ordinary
        // character.
        const qsizetype j = script.indexOf(QLatin1Char('\n'), i);
        return j < 0 ? n : j;
    }
    if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
        // An unclosed block comment takes the rest of the script.
        const qsizetype j = script.indexOf(QStringLiteral("*/"), i + 2);
        return j < 0 ? n : j + 2;
    }
    return -1;
}

}  // namespace

QStringList split(const QString& script) {
    QStringList statements;
    QString current;
    QString lastWord;
    QString word;
    const qsizetype n = script.size();
    qsizetype i = 0;
    auto endWord = [&] {
        if (!word.isEmpty()) {
            lastWord = word;
            word.clear();
        }
    };
    auto finish = [&] {
        if (!current.trimmed().isEmpty()) {
            statements.append(current.trimmed());
        }
        current.clear();
        lastWord.clear();
    };
    while (i < n) {
        const QChar c = script.at(i);
        if (opensQuote(c)) {
            endWord();
            const qsizetype end = quotedEnd(script, i);
            current += script.mid(i, end - i);
            // A quote mark as the last word keeps quoted text such as 'end' from counting as the
            // END keyword.
            lastWord = QStringLiteral("\"");
            i = end;
            continue;
        }
        if (const qsizetype end = commentEnd(script, i); end >= 0) {
            endWord();
            current += script.mid(i, end - i);
            i = end;
            continue;
        }
        if (c == QLatin1Char(';')) {
            endWord();
            // Example: in "create trigger t after insert on a begin delete from b; end;" the first
            // semicolon follows b and stays in the statement, the second follows end and closes
            // it.
            if (startsTrigger(current) &&
                lastWord.compare(QLatin1String("end"), Qt::CaseInsensitive) != 0) {
                current += c;
                ++i;
                continue;
            }
            finish();
            ++i;
            continue;
        }
        if (isWordChar(c)) {
            word += c;
        } else {
            endWord();
            // Whitespace and comments leave the last word as it was; any other mark replaces it,
            // so END must come right before the semicolon.
            if (!c.isSpace()) {
                lastWord = QString(c);
            }
        }
        current += c;
        ++i;
    }
    // Text after the last semicolon becomes a statement too, unless it is blank.
    endWord();
    finish();
    return statements;
}

}  // namespace SqlScript
