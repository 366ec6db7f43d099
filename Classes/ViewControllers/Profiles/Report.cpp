/*
 * Builds the report form inside a scroll view beneath a fixed header and turns its inputs into one
 * report request. btnClick keeps at most one reason ticked and records its number in strType_.
 * InformClick reads that number with the two text fields, checks the phone length and sends the
 * request. The reply goes to answered, which shows the server's text through showPrompt and may
 * pop the screen. Each prompt schedules performDismiss, which swaps alert_ for a blank alert.
 */
#include "ViewControllers/Profiles/Report.h"

#include <algorithm>

#include "Models/ModeBase.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Input/Keyboard.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/ScrollView.h"
#include "Platform/Views/TextField.h"
#include "UIExtensions/Dialog/UserDefinedAlert.h"
#include "UIExtensions/Show.h"

using platform::Button;
using platform::Label;
using platform::View;

namespace {

// Only the length of the phone field is compared; its characters are not checked here.
constexpr int kPhoneLength = 11;
const QColor kNoteGray(163, 163, 163);

// Adds a label to `parent` and returns it, so callers can still set alignment, tags or line
// counts; gray is the default colour.
std::shared_ptr<Label> addNote(View& parent, const QRectF& frame, const QString& text, double size,
                               QColor color = kNoteGray) {
    auto label = View::make<Label>(frame);
    label->setFont(platform::Font::systemFont(size));
    label->setTextColor(color);
    label->setText(text);
    parent.addSubview(label);
    return label;
}

// Draws a white rounded box. buildNotes places each text field one point to the right at the same
// size, so the field sits on its box.
void addBox(View& parent, const QRectF& frame) {
    auto box = View::make(frame);
    box->setBackgroundColor(Qt::white);
    box->setCornerRadius(8);
    box->setClipsToBounds(true);
    parent.addSubview(box);
}

}  // namespace

void Report::registerScreen() {
    platform::StoryboardRegistry::shared().registerScreenClass(
        QLatin1String(kClassName), [] { return std::make_shared<Report>(); });
}

// Reason i is entry i − 1, and i is the value sent as type, so the order of this list decides the
// number the server receives.
const QStringList& Report::reasons() {
    static const QStringList kReasons = {QStringLiteral("昵称、独白不雅、头像虚假、私信涉黄"),
                                         QStringLiteral("约炮、性骚扰、发布色情信息"),
                                         QStringLiteral("代孕、饭托、酒托、花篮托"),
                                         QStringLiteral("人身攻击、骚扰、钱财欺诈"),
                                         QStringLiteral("虚假中奖消息、广告"),
                                         QStringLiteral("其他")};
    return kReasons;
}

void Report::viewDidLoad() {
    const QSizeF screen = screenBounds().size();
    view()->setBackgroundColor(Qt::transparent);
    alert_ = View::make<UserDefinedAlert>();
    // The form starts 64 points down, under the header that buildHeader puts on the root view, and
    // scrolls over a fixed content height of 730.
    scrollView_ = View::make<platform::ScrollView>(QRectF(0, 64, screen.width(), screen.height()));
    scrollView_->setContentSize(QSizeF(screen.width(), 730));
    scrollView_->setBounces(false);
    scrollView_->setBackgroundColor(QColor(246, 246, 246));
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    view()->addSubview(scrollView_);
    buildHeader();
    buildReasons();
    buildNotes();
    // Tapping outside a field ends editing; because touches are not cancelled, the same tap still
    // reaches the buttons and fields.
    auto tap = platform::TapGestureRecognizer::make(
        platform::boundTo(this, [this](platform::GestureRecognizer&) { view()->endEditing(); }));
    tap->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(tap);
}

void Report::viewWillAppear(bool) {
    // The screen draws its own header.
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(true, false);
    }
}

void Report::buildHeader() {
    const double w = screenBounds().width();
    // The header and title go on the root view, not the scroll view, so they stay put while the
    // form scrolls. Being added after it, they draw above it.
    auto header = View::make(QRectF(0, 0, w, 64));
    header->setBackgroundColor(QColor(223, 33, 79));
    view()->addSubview(header);
    auto title = addNote(*view(), QRectF(w / 2 - 50, 25, 100, 30), QStringLiteral("举报中心"), 21,
                         Qt::white);
    title->setTextAlignment(platform::TextAlignment::Center);
    auto back = View::make<Button>(QRectF(10, 20, 30, 30));
    back->setBackgroundImage(platform::Image::named(QStringLiteral("_button_back_a.png")));
    back->addTarget(platform::ControlEventTouchUpInside,
                    platform::boundTo(this, [this](platform::Control&) { backClick(); }));
    view()->addSubview(back);
}

void Report::buildReasons() {
    const double w = screenBounds().width();
    View& form = *scrollView_;
    addBox(form, QRectF(10, 25, w - 20, 154));
    // Counts from 1 so the button tag, the number passed to btnClick and the stored reason number
    // are the same. Rows are 25 points apart from y = 28: the sixth ends at 153 + 24 = 177, inside
    // the box from 25 to 179.
    for (int i = 1; i <= int(reasons().size()); ++i) {
        const double y = 28 + 25.0 * (i - 1);
        auto radio = View::make<Button>(QRectF(13, y, 24, 24));
        radio->setCornerRadius(4);
        radio->setClipsToBounds(true);
        radio->setTag(i);
        radio->setBackgroundImage(platform::Image::named(QStringLiteral("__background_gray.png")));
        radio->setBackgroundImage(
            platform::Image::named(QStringLiteral("radiobutton_selected.png")),
            platform::ControlStateSelected);
        radio->addTarget(platform::ControlEventTouchUpInside,
                         platform::boundTo(this, [this, i](platform::Control&) { btnClick(i); }));
        form.addSubview(radio);
        reasonButtons_.push_back(radio);
        addNote(form, QRectF(38, y + 4, w - 40, 15), reasons().at(i - 1), 15, Qt::black)->setTag(i);
    }
    // The section title is created and then moved to y = 5, above the reason box.
    addNote(form, QRectF(10, 0, 64, 15), QStringLiteral("举报原因"), 12)
        ->setFrame(QRectF(10, 5, 64, 15));
}

void Report::buildNotes() {
    const double w = screenBounds().width();
    View& form = *scrollView_;
    addNote(form, QRectF(10, 182, 150, 15), QStringLiteral("举报原因补充说明"), 14);
    addBox(form, QRectF(10, 210, w - 20, 50));
    addNote(form, QRectF(10, 265, 150, 15), QStringLiteral("请输入手机号（必填）"), 14);
    addBox(form, QRectF(10, 290, w - 20, 35));
    addNote(form, QRectF(10, 340, w, 15),
            QStringLiteral("注：为了便于后续举报取证，请您填写手机号"), 14);
    addNote(form, QRectF(10, 410, 60, 15), QStringLiteral("举报须知"), 14);
    addNote(
        form, QRectF(10, 445, w - 20, 60),
        QStringLiteral("请您本着诚实、守信的原则，对举报行为负责，同时您将受到保护。如有虚假恶意"
                       "投诉，将受到网站严肃处理，后果严重者承担相应法律责任。"),
        14)
        ->setNumberOfLines(0);
    addNote(form, QRectF(10, 530, 100, 15), QStringLiteral("站内免责声明"), 14);
    addNote(form, QRectF(10, 560, w - 20, 90),
            QStringLiteral("Lumeno网会尽力维护网络交友平台的严肃性，但仍难确保每位用户资料的真实性"
                           "及其交友动机的正当性，特别提醒广大用户在交友过程中注意人身财产安全。"),
            14)
        ->setNumberOfLines(0);
    // The confirm button sits at y = 365, between the phone note and the notice section.
    confirmButton_ = View::make<Button>(QRectF(w / 2 - 50, 365, 100, 40));
    confirmButton_->setCornerRadius(6);
    confirmButton_->setClipsToBounds(true);
    confirmButton_->setBackgroundColor(QColor(255, 160, 180));
    confirmButton_->setTitle(QStringLiteral("确认举报"));
    confirmButton_->setTitleColor(Qt::white);
    confirmButton_->addTarget(
        platform::ControlEventTouchUpInside,
        platform::boundTo(this, [this](platform::Control&) { InformClick(); }));
    form.addSubview(confirmButton_);
    // The fields are added after the boxes, so they lie on top of them; the phone field uses a
    // number pad.
    addTextField_ = View::make<platform::TextField>(QRectF(11, 210, w - 20, 50));
    phoneTextField_ = View::make<platform::TextField>(QRectF(11, 290, w - 20, 35));
    phoneTextField_->setKeyboardType(platform::KeyboardType::NumberPad);
    form.addSubview(addTextField_);
    form.addSubview(phoneTextField_);
}

// Maps a 1-based reason number to its button. Zero, negative numbers or numbers past the count
// give null.
platform::Button* Report::reasonButton(int number) const {
    return number >= 1 && number <= int(reasonButtons_.size())
               ? reasonButtons_[size_t(number - 1)].get()
               : nullptr;
}

// The new state is read before every button is cleared, so tapping the ticked reason leaves none
// ticked. With 3 ticked, tapping 3 clears all and empties strType_, while tapping 2 ticks only 2
// and stores "2". A number with no button changes nothing.
void Report::btnClick(int number) {
    platform::Button* tapped = reasonButton(number);
    if (!tapped) {
        return;
    }
    const bool tick = !tapped->isSelected();
    for (const auto& button : reasonButtons_) {
        button->setSelected(false);
    }
    tapped->setSelected(tick);
    strType_ = tick ? QString::number(number) : QString();
}

void Report::InformClick() {
    const QString content = addTextField_->text();
    const QString mobile = phoneTextField_->text();
    // The length check runs before any parameters are built, so a wrong length only shows a
    // prompt.
    if (mobile.size() != kPhoneLength) {
        showPrompt(QStringLiteral("请输入正确的电话号码"));
        return;
    }
    Parameters parameters;
    parameters.insert(QStringLiteral("uid"), uid_);
    // type is left out when no reason is ticked; content and mobile are always sent, content even
    // when empty.
    if (!strType_.isEmpty()) {
        parameters.insert(QStringLiteral("type"), strType_);
    }
    parameters.insert(QStringLiteral("content"), content);
    parameters.insert(QStringLiteral("mobile"), mobile);
    // On acceptance the screen closes only if a reason or a description was given. A report
    // carrying just the phone number stays open after the prompt.
    const bool closes = !strType_.isEmpty() || !content.isEmpty();
    HttpClientUtil::report(
        parameters, platform::boundTo(this, [this, closes](std::optional<ModeBase> answer,
                                                           std::optional<ApiError> error) {
            // A transport error or a missing answer gives a notification instead of the prompt bar
            // and leaves the screen as it is.
            if (error || !answer) {
                Show::showNotification(this, QStringLiteral("网络不给力，请稍后再试"));
                return;
            }
            // A non-negative error code counts as accepted; the server's error_reason is shown
            // either way.
            answered(answer->error_reason, answer->error >= 0, closes);
        }));
}

void Report::answered(const QString& text, bool accepted, bool closes) {
    // The prompt is started before any pop, while the screen is still on the stack.
    showPrompt(text);
    if (accepted && closes) {
        if (auto* nav = navigationController()) {
            nav->popViewController(true);
        }
    }
}

void Report::showPrompt(const QString& text) {
    if (alert_) {
        alert_->removeFromSuperview();
    }
    // Each prompt replaces the last: the previous bar is taken off screen, and the new one is
    // sized by measuring the text at the alert's font against the screen width.
    const QRectF needed =
        UserDefinedAlert::getFrameByText(text, UserDefinedAlert::kFontSize, screenBounds().width());
    alert_ = UserDefinedAlert::initWithPrompt(text, needed.width());
    // The bar times itself: after an accepted report it stays its second on
    // the screen returned to, though this screen is gone by then.
    alert_->showFor(kPromptSeconds);
    scheduleTimer(kPromptSeconds, false, [this](platform::Timer&) { performDismiss(); });
}

Report::~Report() = default;

// Leaves alert_ holding a fresh blank alert rather than null, as viewDidLoad does.
void Report::performDismiss() {
    if (alert_) {
        alert_->removeFromSuperview();
    }
    alert_ = View::make<UserDefinedAlert>();
}

void Report::backClick() {
    if (auto* nav = navigationController()) {
        nav->popViewController(true);
    }
}

// A back pop has already removed this screen from the stack, so nothing more happens then. Only
// when the screen disappears while still on the stack is that stack reset to its root, without
// animation.
void Report::viewDidDisappear(bool) {
    auto* nav = navigationController();
    if (!nav) {
        return;
    }
    const auto& stack = nav->viewControllers();
    const bool onStack = std::any_of(stack.begin(), stack.end(),
                                     [this](const auto& screen) { return screen.get() == this; });
    if (onStack) {
        nav->popToRootViewController(false);
    }
}
