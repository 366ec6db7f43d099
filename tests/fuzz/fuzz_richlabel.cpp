// Fuzzes the rich label's text layout: any chat text, with any mix of emoji
// codes, addresses, mentions and topics, is laid out and drawn without a
// crash and quickly (the test command gives each input a time limit); the
// links found are in order, inside the text and never overlap, and no more
// codes than the cap are drawn as pictures.
#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdlib>

#include "Platform/Views/Renderer.h"
#include "Platform/Views/RichLabel.h"

using platform::Image;
using platform::RichLabel;
using platform::View;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // The first layout loads the fonts, which on a busy machine can take
    // longer than an input's time limit: it happens here, before any input
    // is timed.
    static const char warm[] = "\x0f你好 [微笑] @小明 #话题# http://example.com/a";
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(warm), sizeof warm - 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the label's settings, the rest is the text.
    const uint8_t options = data[0];
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    static const Image face = Image::filled(Qt::yellow, QSizeF(20, 20));

    auto label = View::make<RichLabel>(QRectF(0, 0, 40 + (options >> 4) * 20, 120));
    label->setEmojiImages({{QStringLiteral("[微笑]"), face}, {QStringLiteral("[a]"), face}});
    label->setEmojiResolver(
        [](const QString& code) { return code.size() % 2 == 0 ? face : Image(); });
    label->setDetectsUrls(options & 1);
    label->setDetectsMentions(options & 2);
    label->setDetectsTopics(options & 4);
    label->setLineBreakMode((options & 8) ? platform::LineBreakMode::WordWrap
                                          : platform::LineBreakMode::CharWrap);
    label->setText(text);

    const QSizeF fits = label->sizeThatFits(QSizeF(label->bounds().width(), 0));
    if (!(fits.width() >= 0 && fits.height() >= 0)) {
        std::abort();
    }
    if (label->emojiCount() > RichLabel::kMaxEmojiPictures) {
        std::abort();
    }
    int end = 0;
    for (const RichLabel::Link& link : label->links()) {
        if (link.location < end || link.location + link.text.size() > text.size() ||
            text.mid(link.location, link.text.size()) != link.text) {
            std::abort();
        }
        end = link.location + int(link.text.size());
    }
    platform::Renderer::render(*label, 1);
    for (int y = 0; y < 120; y += 17) {
        label->linkAt(QPointF(y % 60, y));
    }
    return 0;
}
