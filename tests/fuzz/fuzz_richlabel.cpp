// Fuzzes the rich label's text layout: any chat text, with any mix of emoji
// codes, addresses, mentions and topics, is laid out and drawn without a
// crash and quickly (the test command gives each input a time limit); the
// links found are in order, inside the text and never overlap, and no more
// codes than the cap are drawn as pictures.
#include <QImage>

#include "FuzzLayout.h"
#include "Platform/Views/Renderer.h"
#include "Platform/Views/RichLabel.h"

using fuzz_layout::check;
using platform::Image;
using platform::RichLabel;
using platform::View;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_layout::start(argc, argv, "\x0f你好 [微笑] @小明 #话题# http://example.com/a");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the label's settings, the rest is the text.
    const uint8_t options = data[0];
    const QString text = fuzz_layout::textAfterOptions(data, size);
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
    check(fits.width() >= 0 && fits.height() >= 0);
    check(label->emojiCount() <= RichLabel::kMaxEmojiPictures);
    int end = 0;
    for (const RichLabel::Link& link : label->links()) {
        check(link.location >= end && link.location + link.text.size() <= text.size() &&
              text.mid(link.location, link.text.size()) == link.text);
        end = link.location + int(link.text.size());
    }
    platform::Renderer::render(*label, 1);
    for (int y = 0; y < 120; y += 17) {
        label->linkAt(QPointF(y % 60, y));
    }
    return 0;
}
