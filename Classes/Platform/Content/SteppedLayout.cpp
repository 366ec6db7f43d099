#include "Platform/Content/SteppedLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <ctime>
#include <vector>

#include "Platform/Views/OneLineLayout.h"

namespace platform {

namespace {

// A stretch of a paragraph the engine shapes in one script, and where the
// character that gave it that script is (-1: none, a stretch of digits,
// spaces and marks alone).
struct ScriptRun {
    qsizetype start = 0;
    qsizetype end = 0;
    int script = QChar::Script_Common;
    qsizetype seed = -1;
};

// The character of the script run, whole (a surrogate pair is one).
QStringView seedOf(QStringView text, qsizetype at) {
    if (at < 0) {
        return {};
    }
    const bool pair =
        text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
    return text.mid(at, pair ? 2 : 1);
}

bool isMark(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

// The scripts of a paragraph as the engine reads them: a character of no
// script of its own (common, inherited, unassigned) takes the script of the
// run it is in, the first run takes that of its first character with one,
// and a mark never starts a run.
std::vector<ScriptRun> scriptRuns(QStringView text) {
    std::vector<ScriptRun> runs;
    ScriptRun run;
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text[i].unicode();
        qsizetype next = i + 1;
        if (QChar::isHighSurrogate(c) && next < text.size() && text[next].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[next]);
            ++next;
        }
        const int script = QChar::script(c);
        if (script != run.script && script > QChar::Script_Common) {
            if (run.script <= QChar::Script_Common) {
                run.script = script;
                run.seed = i;
            } else if (!isMark(c)) {
                run.end = i;
                runs.push_back(run);
                run = ScriptRun{i, 0, script, i};
            }
        }
        i = next;
    }
    run.end = text.size();
    runs.push_back(run);
    return runs;
}

// The font engines the calling thread has loaded through these steps, and
// for each the characters laid out in it: a run of characters all seen
// before in its font and script loads nothing.
class FontLoads {
  public:
    explicit FontLoads(const SteppedLayout::Stop& stop) : stop_(stop) {}

    // Loads what `text` (of a run of one script, `seed` the character that
    // gives the run its script) needs in `font`, a piece at a time, each
    // after the seed so that the engine shapes it in the run's script; false
    // when `stop` stopped it.
    bool load(const QFont& font, int script, QStringView seed, QStringView text) {
        QSet<char32_t>& seen = seen_[key(font, script)];
        QString piece;
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype start = i;
            char32_t c = text[i].unicode();
            ++i;
            if (QChar::isHighSurrogate(c) && i < text.size() && text[i].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text[start], text[i]);
                ++i;
            }
            if (c == QChar::ObjectReplacementCharacter || seen.contains(c)) {
                continue;
            }
            seen.insert(c);
            piece += text.mid(start, i - start);
            if (piece.size() >= SteppedLayout::kPieceLength && !layOut(font, seed, piece)) {
                return false;
            }
        }
        return layOut(font, seed, piece);
    }

  private:
    // The engine takes Latin text in the font of no script.
    static QString key(const QFont& font, int script) {
        const int engineScript = script <= QChar::Script_Latin ? QChar::Script_Common : script;
        return font.toString() + u'|' + font.families().join(u',') + u'|' +
               QString::number(engineScript);
    }

    // Shapes the seed and the piece in one line: the engine loads the font
    // of their script and each fallback font their characters take.
    bool layOut(const QFont& font, QStringView seed, QString& piece) {
        if (piece.isEmpty()) {
            return true;
        }
        if (stop_()) {
            return false;
        }
        QTextLayout layout(seed.toString() + piece, font);
        layOutOnOneLine(layout);
        piece.clear();
        return true;
    }

    const SteppedLayout::Stop& stop_;
    QHash<QString, QSet<char32_t>> seen_;
};

// The font a fragment is shaped in, as the engine derives it from the
// fragment's format.
QFont shapedFont(const QTextCharFormat& format) {
    QFont font = format.font();
    const QTextCharFormat::VerticalAlignment align = format.verticalAlignment();
    if (align == QTextCharFormat::AlignSuperScript || align == QTextCharFormat::AlignSubScript) {
        if (font.pointSize() != -1) {
            font.setPointSize(font.pointSize() * 2 / 3);
        } else {
            font.setPixelSize(font.pixelSize() * 2 / 3);
        }
    }
    return font;
}

// Loads the fonts of `block`, each piece of one fragment and one script
// run; -1 when done, else the position of the piece `stop` stopped at.
int loadBlockFonts(const QTextBlock& block, FontLoads& loads) {
    const QString text = block.text();
    const std::vector<ScriptRun> runs = scriptRuns(text);
    size_t run = 0;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const qsizetype from = fragment.position() - block.position();
        const qsizetype to = from + fragment.length();
        const QFont font = shapedFont(fragment.charFormat());
        while (run < runs.size() && runs[run].end <= from) {
            ++run;
        }
        for (size_t r = run; r < runs.size() && runs[r].start < to; ++r) {
            const ScriptRun& s = runs[r];
            const qsizetype start = std::max(from, s.start);
            const qsizetype end = std::min(to, s.end);
            if (!loads.load(font, s.script, seedOf(text, s.seed),
                            QStringView(text).mid(start, end - start))) {
                return int(block.position() + start);
            }
        }
    }
    return -1;
}

}  // namespace

SteppedLayout::Deadline::Deadline(double seconds) : start_(threadSeconds()), seconds_(seconds) {}

bool SteppedLayout::Deadline::passed() const {
    return used() >= seconds_;
}

double SteppedLayout::Deadline::used() const {
    return threadSeconds() - start_;
}

double SteppedLayout::threadSeconds() {
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) {
        return 0;
    }
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

SteppedLayout::Reached SteppedLayout::layOut(QTextDocument& document, double width,
                                             const Stop& stop) {
    const Reached fonts = loadFonts(document, stop);
    return fonts.whole ? layOutBlocks(document, width, stop) : fonts;
}

SteppedLayout::Reached SteppedLayout::loadFonts(QTextDocument& document, const Stop& stop) {
    // A null page size lays nothing out meanwhile.
    if (!document.pageSize().isNull()) {
        document.setPageSize(QSizeF(0, 0));
    }
    FontLoads loads(stop);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (stop()) {
            return {false, block.position()};
        }
        const int stoppedAt = loadBlockFonts(block, loads);
        if (stoppedAt >= 0) {
            return {false, stoppedAt};
        }
    }
    return {true, document.characterCount()};
}

SteppedLayout::Reached SteppedLayout::layOutBlocks(QTextDocument& document, double width,
                                                   const Stop& stop) {
    // The engine takes its first step as the width is set (it exists by
    // then, so that it lays out in steps); then block by block, each call
    // laying out at least up to the block asked for.
    QAbstractTextDocumentLayout* engine = document.documentLayout();
    document.setTextWidth(width);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const bool laidOut = block.layout() != nullptr && block.layout()->lineCount() > 0;
        if (!laidOut && stop()) {
            return {false, block.position()};
        }
        (void)engine->blockBoundingRect(block);
    }
    (void)document.size();
    return {true, document.characterCount()};
}

qsizetype SteppedLayout::loadFonts(QStringView text, const QFont& font, const Stop& stop) {
    FontLoads loads(stop);
    qsizetype paragraph = 0;
    while (paragraph < text.size()) {
        qsizetype end = text.indexOf(u'\n', paragraph);
        end = end < 0 ? text.size() : end;
        const QStringView line = text.mid(paragraph, end - paragraph);
        for (const ScriptRun& run : scriptRuns(line)) {
            if (!loads.load(font, run.script, seedOf(line, run.seed),
                            line.mid(run.start, run.end - run.start))) {
                return paragraph + run.start;
            }
        }
        paragraph = end + 1;
    }
    return text.size();
}

}  // namespace platform
