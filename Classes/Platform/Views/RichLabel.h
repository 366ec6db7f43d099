#pragma once

#include <QColor>
#include <QHash>
#include <QRegularExpression>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/Views/Font.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/TextBlock.h"
#include "Platform/Views/View.h"

class QTextDocument;

namespace platform {

// A label for chat text: emoji codes (matches of the emoji pattern, e.g.
// "[微笑]") drawn as pictures one line high, and links — web addresses,
// mentions ("@name") and topics ("#topic#") when detection is on — drawn in
// the link colour and reported when tapped. As many lines as needed by
// default, wrapping at any character, with extra line spacing.
//
// What is laid out is the text's canonical form (TextRuns): its first
// kMaxCharacters characters (then an ellipsis), long unbroken runs given a
// break, marks past a few per character dropped; text() keeps it whole. Of
// the links, the first kMaxLinks are made; the others stay text, as codes
// past the picture cap do.
class RichLabel : public View {
  public:
    struct Link {
        enum class Kind { Url, Mention, Topic };
        Kind kind;
        QString text;
        int location;  // in the text, UTF-16 units
    };
    using LinkHandler = std::function<void(RichLabel&, const Link&)>;
    using EmojiResolver = std::function<Image(const QString& code)>;

    RichLabel();
    explicit RichLabel(const QRectF& frame);
    ~RichLabel() override;

    const QString& text() const { return text_; }
    void setText(const QString& text);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    QColor linkColor() const { return linkColor_; }
    void setLinkColor(const QColor& color);
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode);
    double lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(double points);

    // Emoji: the pattern that finds codes, and the picture of each code
    // (a table, or a resolver asked for codes not in the table). A code
    // without a picture stays text, and so does every code after the first
    // kMaxEmojiPictures pictures (a text of thousands of codes must not
    // freeze the interface).
    static constexpr int kMaxEmojiPictures = 100;
    void setEmojiPattern(const QRegularExpression& pattern);
    void setEmojiImages(const QHash<QString, Image>& images);
    void setEmojiResolver(EmojiResolver resolver);

    // Characters laid out, and links made (an emoji picture counts as one
    // character).
    static constexpr int kMaxCharacters = 5000;
    static constexpr int kMaxLinks = 100;

    void setDetectsUrls(bool on);
    void setDetectsMentions(bool on);
    void setDetectsTopics(bool on);
    // Also makes the label take touches.
    void setLinkHandler(LinkHandler handler);

    // The links found in the text, in order: the first kMaxLinks.
    std::vector<Link> links() const;
    // How many emoji codes are drawn as pictures.
    int emojiCount() const;
    // How many links are drawn (those of links() in the laid-out part).
    int linkCount() const;
    // The text as laid out, a picture standing as U+FFFC (for tests).
    QString laidOutText() const;
    // The link at a point of the label's coordinates.
    std::optional<Link> linkAt(const QPointF& point) const;

    // The size the drawn text needs within `size` (a width of 0: no limit).
    QSizeF sizeThatFits(const QSizeF& size) const override;
    void draw(QPainter& painter, const QRectF& rect) override;
    void touchesBegan(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;

  private:
    void invalidate();
    QTextDocument& document(double width) const;
    QString html() const;

    QString text_;
    Font font_ = Font::systemFont(14);
    QColor textColor_{Qt::black};
    QColor linkColor_{0x1E, 0x6F, 0xD9};
    int numberOfLines_ = 0;
    LineBreakMode lineBreakMode_ = LineBreakMode::CharWrap;
    double lineSpacing_ = 0;
    QRegularExpression emojiPattern_{QStringLiteral("\\[[a-zA-Z0-9\\x{4e00}-\\x{9fa5}]+\\]")};
    QHash<QString, Image> emojiImages_;
    EmojiResolver emojiResolver_;
    bool detectsUrls_ = true;
    bool detectsMentions_ = false;
    bool detectsTopics_ = false;
    LinkHandler linkHandler_;
    std::optional<Link> pressed_;
    mutable std::unique_ptr<QTextDocument> document_;
    mutable double documentWidth_ = -1;
    mutable int emojiCount_ = 0;
    mutable int linkCount_ = 0;
};

}  // namespace platform
