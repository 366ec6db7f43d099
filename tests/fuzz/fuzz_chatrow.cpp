// Fuzzes a received or own chat text in its conversation row: whatever the
// text, the row is measured, laid out and drawn without a crash and quickly
// (the test command gives each input a time limit), from a bounded form of
// the text (no unbroken run, pile of marks or length past the caps, no more
// links than the cap), while the message keeps its whole text.
#include <cmath>

#include "FuzzLayout.h"
#include "Platform/Content/TextRuns.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Views/Renderer.h"
#include "Platform/Views/RichLabel.h"
#include "ViewControllers/Messages/ZDTextMsgCell.h"

using fuzz_layout::check;
using platform::RichLabel;
using platform::TextRuns;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("VELAMOR_CONFIG_FILE", "/nonexistent/velamor.ini");
    fuzz_layout::start(argc, argv, "\x00你好 [微笑] @小明 #话题# http://example.com/a");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the side and the screen, the rest is the text.
    const uint8_t options = data[0];
    const QString text = fuzz_layout::textAfterOptions(data, size);
    const int width = (options & 2) ? 375 : 320;
    platform::DeviceInfo::setScreenSize(QSize(width, 568));

    auto message = std::make_shared<ModeMessagesUserDialogue>();
    message->content_type = (options & 4) ? QStringLiteral("text_bottle") : QStringLiteral("text");
    message->chat_id = QStringLiteral("1");
    message->is_self = options & 1;
    message->content = text;
    message->created_at = 1456660800;

    const double height = ZDTextMsgCell::heightForCellWithMsg(*message);
    check(std::isfinite(height) && height >= 60);
    auto cell = platform::View::make<ZDTextMsgCell>();
    cell->setDialogue(message);
    cell->setFrame(QRectF(0, 0, width, height));
    cell->layoutIfNeeded();
    platform::Renderer::render(*cell, 1);

    const RichLabel& label = cell->dialogueLabel();
    const QString laidOut = label.laidOutText();
    check(TextRuns::longestRun(laidOut) <= TextRuns::kMaxRunLength);
    check(TextRuns::mostCombiningMarks(laidOut) <= TextRuns::kMaxCombiningMarks);
    check(laidOut.size() - laidOut.count(TextRuns::kBreak) <= RichLabel::kMaxCharacters + 1);
    check(label.linkCount() <= RichLabel::kMaxLinks &&
          label.emojiCount() <= RichLabel::kMaxEmojiPictures);
    check(cell->dialogue()->content == text);
    return 0;
}
