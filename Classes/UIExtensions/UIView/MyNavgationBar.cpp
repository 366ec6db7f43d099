/*
 * Sets the bar up in one chained call: it fixes the frame and the background, creates the white
 * title label, adds it as a subview and returns the bar itself.
 */
#include "UIExtensions/UIView/MyNavgationBar.h"

#include "Platform/Views/Font.h"

MyNavgationBar& MyNavgationBar::initWithTitle(const QString& title, const QColor& color) {
    setFrame(QRectF(0, 0, 320, 64));
    setBackgroundColor(color);
    titleLabel_ = View::make<platform::Label>(QRectF(120, 40, 80, 24));
    titleLabel_->setText(title);
    titleLabel_->setFont(platform::Font::systemFont(20));
    titleLabel_->setTextColor(Qt::white);
    titleLabel_->setBackgroundColor(QColor());
    addSubview(titleLabel_);
    return *this;
}
