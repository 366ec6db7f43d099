/*
 * Builds the notice card's page for one question notice. readQuestion() extracts and measures the
 * question on a layout thread within the OffThreadLayout allowance, falling back to a sanitized
 * plain-text page when time runs out. It then loads the measuring and drawing fonts on this
 * thread, under whatever deadline remains, and cuts the text where loading stopped. placed()
 * derives every frame from the screen width and the measured question size. The constructor builds
 * the subviews from those frames and forwards taps to the public callbacks, which the owner sets.
 */
#include "App/NoticeCardPage.h"

#include <algorithm>

#include "App/NoticeAvatar.h"
#include "Platform/Content/HtmlSanitizer.h"
#include "Platform/Content/OffThreadLayout.h"
#include "Platform/Content/PlainPage.h"
#include "Platform/Content/SteppedLayout.h"
#include "Platform/Content/TextRuns.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/RippleButton.h"
#include "Platform/Views/TextBlock.h"
#include "Platform/Views/WebView.h"
#include "UIExtensions/UIColorPalette.h"

using namespace platform;

namespace {

// Each button is 90 wide, which leaves a 25-point gap between the two buttons.
constexpr double kAnswerGap = 115;  // from the first button's left edge to the second's

}  // namespace

QString NoticeCardPage::plainQuestion(const QString& question) {
    // Read as a page is: nothing the question names is ever loaded.
    return WebView::textOfHtml(question).remove(QChar::ObjectReplacementCharacter).trimmed();
}

NoticeCardPage::Question NoticeCardPage::readQuestion(const QString& question, double screenWidth,
                                                      const Font& drawnIn) {
    // One allowance covers both the off-thread read and the main-thread font loading below, which
    // is charged against what remains of it.
    const std::shared_ptr<OffThreadLayout::Allowance> allowance = OffThreadLayout::allowance();
    // The lambda holds its own copy of this shared_ptr, which keeps the Question alive for as long
    // as the layout work runs.
    auto read = std::make_shared<Question>();
    const bool inTime = OffThreadLayout::run(
        [read, question, screenWidth] {
            read->text = plainQuestion(question);
            read->size = measure(read->text, screenWidth, measuringFont());
        },
        *allowance);
    Question shown;
    if (inTime) {
        shown = *read;
    } else {
        // On the fallback path the size stays default, which is invalid, so it is measured at the
        // end.
        shown.text = PlainPage::of(HtmlSanitizer::sanitize(question).html);
    }
    // This thread measures and draws the question in fonts of its own,
    // which a layout thread's measure says nothing of: they are loaded
    // within this thread's own deadline, and the text past it is cut. The
    // fonts loaded in keep their engines for as long as they live.
    const QString drawn = TextRuns::canonical(shown.text, Label::kMaxCharacters);
    // The main-thread deadline is the smaller of the fixed main-thread budget and what is left of
    // the shared allowance.
    const SteppedLayout::Deadline deadline(
        std::min(OffThreadLayout::mainThreadSeconds(), allowance->mainLeft()));
    const Font measuredIn = measuringFont();
    // Each font is loaded only over the prefix the previous font reached. Example: with 500
    // characters, if the measuring font reaches 300 and the drawing font then reaches 200 of
    // those, loaded is 200.
    qsizetype loaded = drawn.size();
    for (const Font* font : {&measuredIn, &drawnIn}) {
        loaded = std::min(loaded, SteppedLayout::loadFonts(QStringView(drawn).left(loaded),
                                                           font->qfont(), deadline.stop()));
    }
    allowance->spendOnMain(deadline.used());
    if (loaded < drawn.size()) {
        // Continuing the example, the first 200 characters plus an ellipsis are shown, and the
        // size is reset so that the shortened text gets measured.
        shown.text = drawn.left(loaded) + TextRuns::kEllipsis;
        shown.size = QSizeF();
    }
    if (!shown.size.isValid()) {
        // The text is measured in the system font of 12 even though the label draws it in
        // questionFont().
        shown.size = measure(shown.text, screenWidth, measuredIn);
    }
    return shown;
}

Font NoticeCardPage::measuringFont() {
    return Font::systemFont(12);
}

Font NoticeCardPage::questionFont() {
    return Font::named(QStringLiteral("Helvetica Neue"), 11);
}

QSizeF NoticeCardPage::measure(const QString& questionText, double screenWidth, const Font& font) {
    // The text wraps to 140 points less than the screen width, for example 235 on a 375-wide
    // screen. The height of 10000 leaves the line count effectively unbounded.
    return TextBlock::measure(questionText, font, QSizeF(screenWidth - 140, 10000),
                              LineBreakMode::WordWrap);
}

NoticeCardPage::Layout NoticeCardPage::layout(double screenWidth, const QString& questionText) {
    return placed(screenWidth, measure(questionText, screenWidth, measuringFont()));
}

NoticeCardPage::Layout NoticeCardPage::placed(double screenWidth, const QSizeF& question) {
    Layout l;
    l.question = question;
    // Example: a one-line height of 15 gives t = 17, so top is 6, the icon's y is 10, and the
    // question frame has y 1 and height 37. A height of 40 gives t = 42, so top is 0 and the frame
    // has y -5 and height 62.
    const float t = static_cast<float>(l.question.height() + 2);
    l.top = t < 36 ? 6 : 0;
    l.icon = QRectF(74, l.top + 4, 14, 18);
    l.questionFrame = QRectF(90, l.top - 5, l.question.width() + 18, double(t) + 20);
    l.avatar = QRectF(2, 5, 68, 68);
    // Example: at width 375, x1 is 125 and the second button sits at 240. At width 320, x1 is
    // about 86.7 and the second button sits at about 201.7.
    const double x1 = screenWidth < 375 ? screenWidth / 3 - 20 : screenWidth / 3;
    l.firstAnswer = QRectF(x1, 45, 90, 22);
    l.secondAnswer = QRectF(x1 + kAnswerGap, 45, 90, 22);
    return l;
}

NoticeCardPage::NoticeCardPage(const CustomNotifies& notice, double screenWidth)
    : View(QRectF(0, 0, 220, 100)) {
    setBackgroundColor(Qt::transparent);
    setUserInteractionEnabled(true);
    // This same font is passed to readQuestion, so the font engines it loads are the ones this
    // label draws with.
    const Font font = questionFont();  // the one its engines were loaded through
    const Question question = readQuestion(notice.question, screenWidth, font);
    const QString& text = question.text;
    const Layout l = placed(screenWidth, question.size);

    icon_ = View::make<ImageView>(l.icon);
    icon_->setImage(Image::named(QStringLiteral("push03")));

    question_ = View::make<Label>(l.questionFrame);
    question_->setText(text);
    question_->setTextColor(Qt::white);
    question_->setFont(font);
    question_->setTextAlignment(TextAlignment::Justified);
    question_->setNumberOfLines(0);

    avatar_ = View::make<ImageView>(l.avatar);
    avatar_->setContentMode(ContentMode::ScaleAspectFill);
    avatar_->setCornerRadius(34);
    avatar_->setClipsToBounds(true);
    avatar_->setUserInteractionEnabled(true);
    Accessibility::setIdentifier(*avatar_, QStringLiteral("card.avatar"));
    NoticeAvatar::show(avatar_, notice.avatar);
    // A tap is reported only if onTapUser was set by then; the callbacks are assigned after
    // construction.
    avatar_->addGestureRecognizer(TapGestureRecognizer::make([this](GestureRecognizer&) {
        if (onTapUser) {
            onTapUser();
        }
    }));

    // The first button is grey with a grey ripple, and the second uses the main colour for its
    // ripple.
    first_ = answerButton(l.firstAnswer, notice.first_answer, QColor(170, 170, 170),
                          UIColor::yf_grayColor());
    Accessibility::setIdentifier(*first_, QStringLiteral("card.answer1"));
    first_->addTarget(ControlEventTouchUpInside, [this](Control&) {
        if (onClickbuttonAnswer1) {
            onClickbuttonAnswer1();
        }
    });
    second_ = answerButton(l.secondAnswer, notice.second_answer, QColor(241, 45, 121),
                           UIColor::yf_mainColor());
    Accessibility::setIdentifier(*second_, QStringLiteral("card.answer2"));
    second_->addTarget(ControlEventTouchUpInside, [this](Control&) {
        if (onClickbuttonAnswer2) {
            onClickbuttonAnswer2();
        }
    });

    for (const View::Ptr& view : {View::Ptr(icon_), View::Ptr(question_), View::Ptr(avatar_),
                                  View::Ptr(first_), View::Ptr(second_)}) {
        addSubview(view);
    }
}

std::shared_ptr<RippleButton> NoticeCardPage::answerButton(const QRectF& frame,
                                                           const QString& title,
                                                           const QColor& background,
                                                           const QColor& ripple) {
    // A flat button whose tap ripple spreads from its centre, beyond its
    // bounds, as wide as its larger side.
    auto button = View::make<RippleButton>(frame, false);
    button->setTapCircleColor(ripple);
    button->setRipplesFromTapLocation(false);
    button->setRipplesBeyondBounds(true);
    // For the 90 by 22 buttons, the ripple's diameter is 90.
    button->setTapCircleDiameter(std::max(frame.width(), frame.height()));
    button->setTitle(title, ControlStateNormal);
    button->setTitleColor(Qt::white, ControlStateNormal);
    button->setTitleColor(Qt::white, ControlStateHighlighted);
    button->titleLabel()->setFont(Font::named(QStringLiteral("HelveticaNeue-Light"), 14));
    button->setBackgroundColor(background);
    button->setCornerRadius(4);
    return button;
}
