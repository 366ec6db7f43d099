/*
 * A label that turns its plain text into HTML for a cached QTextDocument. Emoji codes matched by
 * the emoji pattern become inline pictures, and detected URLs, mentions and topics become anchors
 * numbered in text order. Each setter drops the cached document, and document(width) rebuilds it
 * through html(), which also recounts emoji and links. linkAt finds links again from the text, so
 * its list must follow the same order in which html() numbers anchors. A press on a link runs the
 * handler only when the release lands on the same link.
 */
#include "Platform/Views/RichLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <cmath>

#include "Platform/Content/TextRuns.h"
#include "Platform/Input/Touch.h"
#include "Platform/Views/WebView.h"

namespace platform {

namespace {

const QRegularExpression& urlPattern() {
    // Compiled once and shared by every label.
    static const QRegularExpression re(
        QStringLiteral("(https?://|www\\.)[^\\s\\x{4e00}-\\x{9fa5}]+"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}
const QRegularExpression& mentionPattern() {
    static const QRegularExpression re(QStringLiteral("@[\\w\\x{4e00}-\\x{9fa5}-]+"));
    return re;
}
const QRegularExpression& topicPattern() {
    static const QRegularExpression re(QStringLiteral("#[^#\\s]+#"));
    return re;
}

struct Piece {
    int start;
    int length;
    enum Kind { Emoji, Url, Mention, Topic } kind;
};

// Where the emoji pattern matches, in order and without overlaps: as many
// as can be laid out (each takes at least a character).
std::vector<std::pair<int, int>> emojiRanges(const QRegularExpression& pattern,
                                             const QString& text) {
    std::vector<std::pair<int, int>> ranges;
    auto it = pattern.globalMatch(text);
    while (it.hasNext() && int(ranges.size()) < RichLabel::kMaxCharacters) {
        const auto m = it.next();
        // Each range is half-open: start, then one past the end.
        ranges.emplace_back(int(m.capturedStart()), int(m.capturedEnd()));
    }
    return ranges;
}

// The links that no emoji code covers, in order: one pass over both sorted
// lists.
std::vector<RichLabel::Link> uncovered(const std::vector<RichLabel::Link>& links,
                                       const std::vector<std::pair<int, int>>& emoji) {
    std::vector<RichLabel::Link> shown;
    size_t e = 0;
    for (const RichLabel::Link& l : links) {
        const int end = l.location + int(l.text.size());
        // Both lists are sorted, so emoji ending at or before this link's start are passed for
        // good: for a link at 10..20, emoji 5..8 is skipped and emoji 18..22 overlaps it.
        while (e < emoji.size() && emoji[e].second <= l.location) {
            ++e;
        }
        const bool overlaps = e < emoji.size() && emoji[e].first < end;
        if (!overlaps) {
            shown.push_back(l);
        }
    }
    return shown;
}

}  // namespace

RichLabel::RichLabel() {
    // Touches pass through until a link handler is set.
    setUserInteractionEnabled(false);
}

RichLabel::RichLabel(const QRectF& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

RichLabel::~RichLabel() = default;

void RichLabel::invalidate() {
    // A null document makes the next document() call rebuild it.
    document_.reset();
    setNeedsDisplay();
}

void RichLabel::setText(const QString& text) {
    text_ = text;
    invalidate();
}
void RichLabel::setFont(const Font& font) {
    font_ = font;
    invalidate();
}
void RichLabel::setTextColor(const QColor& color) {
    textColor_ = color;
    invalidate();
}
void RichLabel::setLinkColor(const QColor& color) {
    linkColor_ = color;
    invalidate();
}
void RichLabel::setNumberOfLines(int lines) {
    // Negative counts become 0, which sets no line limit.
    numberOfLines_ = std::max(0, lines);
    invalidate();
}
void RichLabel::setLineBreakMode(LineBreakMode mode) {
    lineBreakMode_ = mode;
    invalidate();
}
void RichLabel::setLineSpacing(double points) {
    lineSpacing_ = points;
    invalidate();
}
void RichLabel::setEmojiPattern(const QRegularExpression& pattern) {
    emojiPattern_ = pattern;
    invalidate();
}
void RichLabel::setEmojiImages(const QHash<QString, Image>& images) {
    emojiImages_ = images;
    invalidate();
}
void RichLabel::setEmojiResolver(EmojiResolver resolver) {
    emojiResolver_ = std::move(resolver);
    invalidate();
}
void RichLabel::setDetectsUrls(bool on) {
    detectsUrls_ = on;
    invalidate();
}
void RichLabel::setDetectsMentions(bool on) {
    detectsMentions_ = on;
    invalidate();
}
void RichLabel::setDetectsTopics(bool on) {
    detectsTopics_ = on;
    invalidate();
}
void RichLabel::setLinkHandler(LinkHandler handler) {
    linkHandler_ = std::move(handler);
    // Interaction is on exactly while a handler is set.
    setUserInteractionEnabled(static_cast<bool>(linkHandler_));
}

std::vector<RichLabel::Link> RichLabel::links() const {
    // Each kind's next match; the earliest one is taken, and a match inside
    // a link taken before is looked for again after that link (the earlier
    // one wins). So the search ends with the cap, however many matches the
    // rest of the text holds.
    struct Finder {
        const QRegularExpression* pattern;
        Link::Kind kind;
        QRegularExpressionMatch next;
    };
    std::vector<Finder> finders;
    auto add = [&](bool on, const QRegularExpression& pattern, Link::Kind kind) {
        if (on) {
            // Each finder starts with its first match in the whole text.
            finders.push_back({&pattern, kind, pattern.match(text_)});
        }
    };
    add(detectsUrls_, urlPattern(), Link::Kind::Url);
    add(detectsMentions_, mentionPattern(), Link::Kind::Mention);
    add(detectsTopics_, topicPattern(), Link::Kind::Topic);
    std::vector<Link> kept;
    qsizetype end = 0;
    while (int(kept.size()) < kMaxLinks) {
        Finder* first = nullptr;
        for (Finder& f : finders) {
            // The strict less-than means equal starts go to the finder added first: URLs, then
            // mentions, then topics.
            if (f.next.hasMatch() &&
                (!first || f.next.capturedStart() < first->next.capturedStart())) {
                first = &f;
            }
        }
        if (!first) {
            break;
        }
        if (first->next.capturedStart() >= end) {
            kept.push_back({first->kind, first->next.captured(), int(first->next.capturedStart())});
            end = first->next.capturedEnd();
        }
        // The chosen finder always resumes at end, past the last kept link.
        first->next = first->pattern->match(text_, end);
    }
    return kept;
}

QString RichLabel::html() const {
    std::vector<Piece> pieces;
    // The counts are mutable and reset on every build, so they describe the last document only.
    emojiCount_ = 0;
    linkCount_ = 0;
    const auto emoji = emojiRanges(emojiPattern_, text_);
    pieces.reserve(emoji.size());
    for (const auto& [start, end] : emoji) {
        pieces.push_back({start, end - start, Piece::Emoji});
    }
    for (const Link& l : uncovered(links(), emoji)) {
        // Every link piece is tagged Url; html() only tells emoji from links.
        pieces.push_back({l.location, int(l.text.size()), Piece::Url});
    }
    // The emoji and the uncovered links never overlap, so sorting by start gives one pass through
    // the text.
    std::sort(pieces.begin(), pieces.end(),
              [](const Piece& a, const Piece& b) { return a.start < b.start; });
    const QString linkStyle =
        QStringLiteral("color:%1;text-decoration:none").arg(linkColor_.name());
    // Pictures are square, one line height on a side, rounded to whole points.
    const int side = int(std::lround(font_.lineHeight()));
    // The text goes through one writer piece by piece, so the laid-out
    // form's bounds hold across links and pictures.
    TextRuns::Writer writer(kMaxCharacters);
    QString out;
    QHash<QString, QString> resourceOfCode;
    int pos = 0;
    auto plain = [&](int from, int to) {
        out += writer.append(QStringView(text_).mid(from, to - from))
                   .toHtmlEscaped()
                   .replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    };
    int linkIndex = 0;
    for (const Piece& p : pieces) {
        // The text before the piece is written first; once the writer is cut, nothing more is
        // added.
        plain(pos, p.start);
        pos = p.start + p.length;
        if (writer.isCut()) {
            break;
        }
        if (p.kind != Piece::Emoji) {
            // When the writer gives back nothing, no anchor is written, but the index still
            // advances so anchor numbers match uncovered().
            const QString shown = writer.append(QStringView(text_).mid(p.start, p.length));
            if (!shown.isEmpty()) {
                ++linkCount_;
                out += QStringLiteral("<a href=\"link:%1\" style=\"%2\">%3</a>")
                           .arg(linkIndex)
                           .arg(linkStyle, shown.toHtmlEscaped());
            }
            ++linkIndex;
            continue;
        }
        const QString piece = text_.mid(p.start, p.length);
        Image image;
        // Past kMaxEmojiPictures, no picture is looked up, so the code stays as text.
        if (emojiCount_ < kMaxEmojiPictures) {
            image = emojiImages_.value(piece);
            // The image table comes first, and the resolver is only asked when the table has
            // nothing.
            if (image.isNull() && emojiResolver_) {
                image = emojiResolver_(piece);
            }
        }
        if (image.isNull()) {
            // A code with no picture is written as plain text.
            plain(p.start, p.start + p.length);
        } else if (writer.appendObject()) {
            // One resource per distinct code.
            QString& name = resourceOfCode[piece];
            if (name.isEmpty()) {
                // The entry is inserted before size() is read, so the first distinct code gets
                // "emoji:1".
                name = QStringLiteral("emoji:%1").arg(resourceOfCode.size());
                // This needs document_ to exist, so html() is only called from document() after
                // document_ is created.
                document_->addResource(QTextDocument::ImageResource, QUrl(name), image.bitmap());
            }
            ++emojiCount_;
            out += QStringLiteral(
                       "<img src=\"%1\" width=\"%2\" height=\"%2\" "
                       "style=\"vertical-align:middle\"/>")
                       .arg(name, QString::number(side));
        }
    }
    plain(pos, int(text_.size()));
    return out + writer.finish();
}

QTextDocument& RichLabel::document(double width) const {
    // A different width rebuilds the whole document, not just the layout.
    if (!document_ || documentWidth_ != width) {
        // Only the emoji pictures added below are ever loaded.
        document_ = WebView::guardedDocument();
        document_->setDocumentMargin(0);
        document_->setDefaultFont(font_.qfont());
        QTextOption option;
        // Word wrap breaks at word boundaries and falls back to breaking anywhere; every other
        // mode breaks anywhere.
        option.setWrapMode(lineBreakMode_ == LineBreakMode::WordWrap
                               ? QTextOption::WrapAtWordBoundaryOrAnywhere
                               : QTextOption::WrapAnywhere);
        document_->setDefaultTextOption(option);
        document_->setDefaultStyleSheet(QStringLiteral("body{color:%1}").arg(textColor_.name()));
        // html() runs before setHtml parses, so the picture resources are registered by then.
        document_->setHtml(QStringLiteral("<body>%1</body>").arg(html()));
        if (lineSpacing_ > 0) {
            for (QTextBlock b = document_->begin(); b.isValid(); b = b.next()) {
                QTextCursor cursor(b);
                QTextBlockFormat f = b.blockFormat();
                // Every block gets the same fixed extra distance between lines.
                f.setLineHeight(lineSpacing_, QTextBlockFormat::LineDistanceHeight);
                cursor.setBlockFormat(f);
            }
        }
        // A width of -1 turns wrapping off when no width is given.
        document_->setTextWidth(width > 0 ? width : -1);
        documentWidth_ = width;
    }
    return *document_;
}

int RichLabel::emojiCount() const {
    // The counts come from the last build, so the document is built at the current width first.
    document(bounds().width());
    return emojiCount_;
}

int RichLabel::linkCount() const {
    document(bounds().width());
    return linkCount_;
}

QString RichLabel::laidOutText() const {
    return document(bounds().width()).toPlainText();
}

QSizeF RichLabel::sizeThatFits(const QSizeF& size) const {
    // Measuring at another width replaces the cached document until the call below restores it.
    QTextDocument& doc = document(size.width());
    QSizeF s(doc.idealWidth(), doc.size().height());
    if (numberOfLines_ > 0) {
        // The height is capped by the line limit: 2 lines of height 17 with spacing 3 gives 40.
        s.setHeight(std::min(s.height(), numberOfLines_ * (font_.lineHeight() + lineSpacing_)));
    }
    if (size.width() > 0) {
        s.setWidth(std::min(s.width(), size.width()));
    }
    document(bounds().width());  // keep the drawing layout
    return QSizeF(std::ceil(s.width()), std::ceil(s.height()));
}

void RichLabel::draw(QPainter& painter, const QRectF&) {
    if (text_.isEmpty()) {
        return;
    }
    QTextDocument& doc = document(bounds().width());
    painter.save();
    painter.translate(bounds().topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, textColor_);
    // The same line cap as sizeThatFits, so lines past the limit are clipped away.
    context.clip = QRectF(QPointF(0, 0), bounds().size());
    if (numberOfLines_ > 0) {
        context.clip.setHeight(
            std::min(context.clip.height(), numberOfLines_ * (font_.lineHeight() + lineSpacing_)));
    }
    painter.setClipRect(context.clip, Qt::IntersectClip);
    doc.documentLayout()->draw(&painter, context);
    painter.restore();
}

std::optional<RichLabel::Link> RichLabel::linkAt(const QPointF& point) const {
    QTextDocument& doc = document(bounds().width());
    // anchorAt takes document coordinates, so the bounds origin is taken off.
    const QString anchor = doc.documentLayout()->anchorAt(point - bounds().topLeft());
    if (!anchor.startsWith(QLatin1String("link:"))) {
        return std::nullopt;
    }
    // The index follows the five-character "link:" prefix.
    const int index = anchor.mid(5).toInt();
    // Links in the document are those not covered by an emoji code, in order.
    const std::vector<Link> shown = uncovered(links(), emojiRanges(emojiPattern_, text_));
    if (index < 0 || index >= int(shown.size())) {
        return std::nullopt;
    }
    return shown[size_t(index)];
}

void RichLabel::touchesBegan(const Touches& touches) {
    // A press that misses every link goes to the default touch handling.
    pressed_ = touches.empty() ? std::nullopt : linkAt(touches.front()->locationInView(this));
    if (!pressed_) {
        View::touchesBegan(touches);
    }
}

void RichLabel::touchesEnded(const Touches& touches) {
    if (!pressed_) {
        View::touchesEnded(touches);
        return;
    }
    const Link pressed = *pressed_;
    pressed_.reset();
    const auto link = linkAt(touches.front()->locationInView(this));
    // Press and release are matched by the link's location in the text.
    if (link && link->location == pressed.location && linkHandler_) {
        // Holds the label alive while the handler runs, in case the handler releases it.
        auto keep = shared_from_this();
        linkHandler_(*this, *link);
    }
}

}  // namespace platform
