#include "Store/SqlScript.h"

#include <QRegularExpression>

namespace SqlScript {

namespace {

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool startsTrigger(const QString& statement) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*create\s+(temp\s+|temporary\s+)?trigger\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(statement).hasMatch();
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
        const QChar next = i + 1 < n ? script.at(i + 1) : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') ||
            c == QLatin1Char('[')) {
            endWord();
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype j = i + 1;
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
            const qsizetype end = j < n ? j + 1 : n;
            current += script.mid(i, end - i);
            lastWord = QStringLiteral("\"");
            i = end;
            continue;
        }
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            endWord();
            qsizetype j = script.indexOf(QLatin1Char('\n'), i);
            j = j < 0 ? n : j;
            current += script.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            endWord();
            qsizetype j = script.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            current += script.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char(';')) {
            endWord();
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
            if (!c.isSpace()) {
                lastWord = QString(c);
            }
        }
        current += c;
        ++i;
    }
    endWord();
    finish();
    return statements;
}

}  // namespace SqlScript
