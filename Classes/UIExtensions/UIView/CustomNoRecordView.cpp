/*
 * Builds the empty-list placeholder: one label the size of the frame, styled once at construction;
 * setting the tip stores the text and passes it straight to that label.
 */
#include "UIExtensions/UIView/CustomNoRecordView.h"

#include "Platform/Views/Font.h"
#include "UIExtensions/ZDColorReverse.h"

CustomNoRecordView::CustomNoRecordView(const QRectF& frame)
    : View(frame),
      recordLabel_(View::make<platform::Label>(QRectF(0, 0, frame.width(), frame.height()))) {
    recordLabel_->setTextAlignment(platform::TextAlignment::Center);
    recordLabel_->setTextColor(ZDColorReverse::colorWithHexString(QStringLiteral("#333333")));
    recordLabel_->setFont(platform::Font::systemFont(16));
    addSubview(recordLabel_);
}

void CustomNoRecordView::setRecordTipString(const QString& text) {
    recordTipString_ = text;
    recordLabel_->setText(text);
}
