/*
 * Drives one digit cell. didConfigFinish lays a clipping window the size of one "8" in the middle
 * of the cell and puts the label inside it. Each setter writes a column of digit lines into the
 * label through fill. fill stretches the label to that many line heights and parks it at the top,
 * so the first line shows. commitChange then slides the label up so the last line shows.
 * didConfigFinish must run before any setter, because lineHeight_ stays 0 until then and fill
 * sizes the label from it.
 */
#include "UIExtensions/ScrollNum/ZCWScrollDigitView.h"

#include <QRandomGenerator>
#include <QStringList>

#include "Platform/Views/Label.h"
#include "Platform/Views/TextBlock.h"

using platform::Label;
using platform::View;

ZCWScrollDigitView::ZCWScrollDigitView(const QRectF& frame)
    : View(frame), label_(View::make<Label>()) {}

void ZCWScrollDigitView::didConfigFinish() {
    const QSizeF cell = bounds().size();
    if (!background_) {
        background_ = View::make<View>();
        background_->setBackgroundColor(Qt::transparent);
    }
    background_->setFrame(QRectF(QPointF(0, 0), cell));
    addSubview(background_);

    const QSizeF eight = platform::TextBlock::measure(QStringLiteral("8"), font_, QSizeF(1e4, 0));
    lineHeight_ = eight.height();
    // Centres the window in the cell. For example, a 30 x 40 cell with an "8" of 10 x 20 gives a
    // window at (10, 10), 10 wide and 20 high; anything outside it is clipped.
    window_ =
        View::make<View>(QRectF((cell.width() - eight.width()) / 2,
                                (cell.height() - lineHeight_) / 2, eight.width(), lineHeight_));
    window_->setBackgroundColor(Qt::transparent);
    window_->setClipsToBounds(true);
    addSubview(window_);
    label_->setBackgroundColor(Qt::transparent);
    label_->setFont(font_);
    label_->setTextAlignment(platform::TextAlignment::Center);
    label_->setFrame(QRectF(QPointF(0, 0), eight));
    window_->addSubview(label_);
    // Shows the digit already stored (0 for a fresh cell) as a single line.
    setDigitAndCommit(digit_);
}

void ZCWScrollDigitView::fill(const QStringList& lines, unsigned digit) {
    label_->setText(lines.join(QLatin1Char('\n')));
    label_->setNumberOfLines(int(lines.size()));
    const QRectF f = label_->frame();
    // Resetting y to 0 brings the first line into the window; the height grows by one lineHeight_
    // for each line.
    label_->setFrame(QRectF(f.x(), 0, f.width(), lines.size() * lineHeight_));
    digit_ = digit;
}

void ZCWScrollDigitView::setDigitAndCommit(unsigned digit) {
    fill({QString::number(digit)}, digit);
}

void ZCWScrollDigitView::setDigit(unsigned to, unsigned from) {
    if (to == from) {
        setDigitAndCommit(to);
        return;
    }
    QStringList lines;
    // When from is below to, this counts from up to to; otherwise it runs from up to 9 and the
    // next loop adds 0 up to to. For example, from 7 to 2 gives 7, 8, 9, 0, 1, 2.
    for (unsigned d = from; d <= (from < to ? to : 9); ++d) {
        lines << QString::number(d);
    }
    if (from > to) {
        for (unsigned d = 0; d <= to; ++d) {
            lines << QString::number(d);
        }
    }
    fill(lines, to);
}

void ZCWScrollDigitView::setDigitFromLast(unsigned digit) {
    setDigit(digit, digit_);
}

void ZCWScrollDigitView::setDigitFast(unsigned digit) {
    // Always two lines, even when the new digit equals the current one.
    fill({QString::number(digit_), QString::number(digit)}, digit);
}

void ZCWScrollDigitView::setRandomScrollDigit(unsigned digit, unsigned length) {
    QStringList lines{QString::number(digit_)};
    // A length below 2 still shows the current digit and the new one.
    for (unsigned i = 2; i < length; ++i) {
        lines << QString::number(QRandomGenerator::global()->bounded(10));
    }
    lines << QString::number(digit);
    fill(lines, digit);
}

void ZCWScrollDigitView::commitChange() {
    const QRectF f = label_->frame();
    // Puts the last line at the window's top. For example, 6 lines of 20 give a height of 120 and
    // y = -100, so the line at 100..120 shows at 0..20; a single line stays at y = 0.
    label_->setFrame(QRectF(f.x(), lineHeight_ - f.height(), f.width(), f.height()));
}
