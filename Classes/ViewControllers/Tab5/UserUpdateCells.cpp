/*
 * Builds the table cells of the profile editor: the labelled item row, the ID row with its
 * bind-mobile button, the monologue box, the contact form and the gap row. Each cell draws a white
 * background inset by kInset on a transparent cell and lays out its parts from the content bounds
 * in layoutSubviews. Taps reach the screen through std::function members that the screen assigns
 * after dequeuing, and tapCalling reads them only when a tap happens. The contact cell writes
 * mobile, QQ and the show-mobile switch to the session itself, as the user edits them.
 */
#include "ViewControllers/Tab5/UserUpdateCells.h"

#include "Platform/Input/Keyboard.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Views/Font.h"
#include "Session/UsersManager.h"
#include "UIExtensions/UIColorPalette.h"

using platform::Button;
using platform::Label;
using platform::View;

namespace {

// Left and right margin between the cell edge and its white background.
constexpr double kInset = 10;

// A white flat button behind a row's content.
std::shared_ptr<Button> background(double cornerRadius) {
    auto button = View::make<Button>();
    button->setBackgroundColor(Qt::white);
    button->setSelected(true);
    button->setCornerRadius(cornerRadius);
    return button;
}

std::shared_ptr<Label> rowLabel(double size, const QColor& colour) {
    auto label = View::make<Label>();
    label->setFont(platform::Font::systemFont(size));
    label->setTextColor(colour);
    return label;
}

// A tap recogniser that lets the view's own touches go on.
std::shared_ptr<platform::TapGestureRecognizer> tapCalling(const std::function<void()>& action) {
    // The action is captured by reference to the cell's member, so whatever onTap or onBindMobile
    // holds at tap time is called. The screen can therefore set it after the recogniser is made,
    // and an empty function is skipped.
    auto tap = platform::TapGestureRecognizer::make([&action](platform::GestureRecognizer&) {
        if (action) {
            action();
        }
    });
    tap->setCancelsTouchesInView(false);
    return tap;
}

void clearCell(platform::TableViewCell& cell) {
    // Transparent so that the table's translucent background shows around the white box.
    cell.setBackgroundColor(Qt::transparent);
    cell.contentView()->setBackgroundColor(Qt::transparent);
    cell.setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
}

}  // namespace

UpdateItemCell::UpdateItemCell(Style style, const QString& reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier),
      buttonBackground_(background(4)),
      lableKey_(rowLabel(15, QColor(0x44, 0x44, 0x44))),
      lableValue_(rowLabel(14, QColor(0x88, 0x88, 0x88))) {
    clearCell(*this);
    lableValue_->setTextAlignment(platform::TextAlignment::Right);
    lableKey_->setUserInteractionEnabled(false);
    lableValue_->setUserInteractionEnabled(false);
    buttonBackground_->addGestureRecognizer(tapCalling(onTap));
    contentView()->addSubview(buttonBackground_);
    contentView()->addSubview(lableKey_);
    contentView()->addSubview(lableValue_);
}

void UpdateItemCell::layoutSubviews() {
    platform::TableViewCell::layoutSubviews();
    const QRectF b = contentView()->bounds();
    // At width 375 the background spans 10 to 365, and the value label spans 140 to 353, ending 12
    // inside the background's right edge.
    buttonBackground_->setFrame(QRectF(kInset, 1, b.width() - 2 * kInset, b.height() - 2));
    lableKey_->setFrame(QRectF(kInset + 12, 0, 150, b.height()));
    lableValue_->setFrame(QRectF(kInset + 130, 0, b.width() - 2 * kInset - 142, b.height()));
}

UpdateUidCell::UpdateUidCell(Style style, const QString& reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier),
      buttonBackground_(background(4)),
      buttonRed_(View::make<Button>()),
      lableKey_(rowLabel(15, QColor(0x44, 0x44, 0x44))),
      lableValue_(rowLabel(14, QColor(0x88, 0x88, 0x88))) {
    clearCell(*this);
    lableKey_->setText(QStringLiteral("ID:"));
    buttonRed_->setBackgroundColor(UIColor::yf_redColor());
    buttonRed_->setSelected(true);
    buttonRed_->setTitle(QStringLiteral("绑定手机"));
    buttonRed_->setTitleColor(Qt::white);
    buttonRed_->titleLabel()->setFont(platform::Font::systemFont(12));
    buttonRed_->setCornerRadius(4);
    buttonRed_->addGestureRecognizer(tapCalling(onBindMobile));
    for (const auto& part :
         {std::static_pointer_cast<View>(buttonBackground_),
          std::static_pointer_cast<View>(lableKey_), std::static_pointer_cast<View>(lableValue_),
          std::static_pointer_cast<View>(buttonRed_)}) {
        contentView()->addSubview(part);
    }
}

void UpdateUidCell::layoutSubviews() {
    platform::TableViewCell::layoutSubviews();
    const QRectF b = contentView()->bounds();
    buttonBackground_->setFrame(QRectF(kInset, 1, b.width() - 2 * kInset, b.height() - 2));
    lableKey_->setFrame(QRectF(kInset + 12, 0, 40, b.height()));
    lableValue_->setFrame(QRectF(kInset + 52, 0, 120, b.height()));
    // The button's right edge is 8 inside the background's, and it is centred vertically: for a
    // 44-high row, y = (44 − 28) / 2 = 8.
    buttonRed_->setFrame(QRectF(b.width() - kInset - 88, (b.height() - 28) / 2, 80, 28));
}

UpdateMonologueCell::UpdateMonologueCell(Style style, const QString& reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier), textView_(View::make<platform::TextView>()) {
    clearCell(*this);
    // The text view is not editable, so a tap reaches the recogniser and opens the monologue
    // editor instead of a keyboard.
    buttonBackground_ = background(0);
    textView_->setEditable(false);
    textView_->setBackgroundColor(Qt::transparent);
    textView_->setFont(platform::Font::systemFont(14));
    textView_->setTextColor(QColor(0x55, 0x55, 0x55));
    textView_->addGestureRecognizer(tapCalling(onTap));
    contentView()->addSubview(buttonBackground_);
    contentView()->addSubview(textView_);
}

void UpdateMonologueCell::layoutSubviews() {
    platform::TableViewCell::layoutSubviews();
    const QRectF b = contentView()->bounds();
    const QRectF box(kInset, 8, b.width() - 2 * kInset, b.height() - 16);
    buttonBackground_->setFrame(box);
    // The corner radius follows the box: the 96-high row gives an 80-high box and a radius of 16.
    buttonBackground_->setCornerRadius(box.height() / 5);
    textView_->setFrame(box.adjusted(12, 6, -12, -6));
}

UpdateContactCell::UpdateContactCell(Style style, const QString& reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier),
      buttonBackground_(background(0)),
      textFieldMobile_(View::make<platform::TextField>()),
      textFieldQQ_(View::make<platform::TextField>()),
      switchPublic_(View::make<platform::Switch>()) {
    clearCell(*this);
    lableMobile_ = label(QStringLiteral("手机:"));
    lableQQ_ = label(QStringLiteral("QQ:"));
    lablePublic_ = label(QStringLiteral("公开手机号码"));
    contentView()->addSubview(buttonBackground_);
    for (const auto& field : {textFieldMobile_, textFieldQQ_}) {
        field->setKeyboardType(platform::KeyboardType::NumberPad);
        // The cell is the delegate of both fields, so textFieldShouldEndEditing runs whichever
        // field ends editing.
        field->setDelegate(this);
        field->setBorderStyle(platform::TextField::BorderStyle::Line);
        field->setFont(platform::Font::systemFont(14));
        contentView()->addSubview(field);
    }
    textFieldMobile_->setPlaceholder(QStringLiteral("请输入手机号码"));
    textFieldQQ_->setPlaceholder(QStringLiteral("请输入QQ号码"));
    for (const auto& text : {lableMobile_, lableQQ_, lablePublic_}) {
        contentView()->addSubview(text);
    }
    switchPublic_->setOn(false);
    switchPublic_->addTarget(platform::ControlEventValueChanged,
                             [this](platform::Control& control) {
                                 touchesSwitch(static_cast<platform::Switch&>(control));
                             });
    contentView()->addSubview(switchPublic_);
    // A tap anywhere in the content closes the keyboard, which in turn makes the fields write
    // their text to the session.
    auto endEditing = platform::TapGestureRecognizer::make(
        [this](platform::GestureRecognizer&) { contentView()->endEditing(); });
    endEditing->setCancelsTouchesInView(false);
    contentView()->addGestureRecognizer(endEditing);
}

std::shared_ptr<Label> UpdateContactCell::label(const QString& text) {
    auto made = rowLabel(15, QColor(0x44, 0x44, 0x44));
    made->setText(text);
    return made;
}

void UpdateContactCell::layoutSubviews() {
    platform::TableViewCell::layoutSubviews();
    const QRectF b = contentView()->bounds();
    const QRectF box(kInset, 10, b.width() - 2 * kInset, b.height() - 20);
    buttonBackground_->setFrame(box);
    // For the 192-high row the box is 172 high, so the radius is 17.2.
    buttonBackground_->setCornerRadius(box.height() / 10);
    const double left = box.left() + 12;
    const double fieldLeft = left + 56;
    // The fields run from 56 right of the labels' start to 12 inside the box's right edge.
    const double fieldWidth = box.right() - 12 - fieldLeft;
    lableMobile_->setFrame(QRectF(left, box.top() + 14, 56, 36));
    textFieldMobile_->setFrame(QRectF(fieldLeft, box.top() + 14, fieldWidth, 36));
    lableQQ_->setFrame(QRectF(left, box.top() + 62, 56, 36));
    textFieldQQ_->setFrame(QRectF(fieldLeft, box.top() + 62, fieldWidth, 36));
    lablePublic_->setFrame(QRectF(left, box.top() + 112, 150, 32));
    switchPublic_->setFrame(QRectF(box.right() - 12 - 51, box.top() + 112, 51, 31));
}

void UpdateContactCell::touchesSwitch(platform::Switch& control) {
    // Writes straight to the session on every change, separate from the screen's save.
    UsersManager::share().setUserAllow_mobile_show(control.isOn());
}

bool UpdateContactCell::textFieldShouldEndEditing(platform::TextField&) {
    // Both fields are written whichever one ended, and true is returned so editing always ends.
    UsersManager::share().setUserMobile(textFieldMobile_->text());
    UsersManager::share().setUserQQ(textFieldQQ_->text());
    return true;
}

SpaceCell::SpaceCell(Style style, const QString& reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier), lable_(View::make<Label>()) {
    clearCell(*this);
    // Its text is set per row by the screen; the gap row passes an empty label.
    contentView()->addSubview(lable_);
}
