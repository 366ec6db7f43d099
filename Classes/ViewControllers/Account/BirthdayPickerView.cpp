/*
 * Builds and runs the sign-up birthday picker: a dimmed backdrop and a panel, made of a toolbar
 * over a date wheel, that slide up over a host screen and back down. viewDidLoad places the panel
 * just below the bottom edge. showInViewController attaches the picker as a child screen and
 * animates the panel up. Cancel, OK or a tap on the backdrop all lead to dismiss, which animates
 * the panel down and detaches the picker. Only a confirmed close calls setData, which computes the
 * age with ageOn, stores the date from 18 years up, and passes the age to the selection callback.
 */
#include "ViewControllers/Account/BirthdayPickerView.h"

#include "Models/ModeUser.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/DatePicker.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TableView.h"
#include "Session/UsersManager.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIColorPalette.h"

using platform::Button;
using platform::View;

namespace {

// Toast text that setData shows only for an age under 18 when no selection callback was set.
const QString kUnderAge = QStringLiteral("亲，您还未成年？");

// Shared by Cancel and OK: a button in the main colour with a 16-point system font and an
// accessibility identifier; the caller sets its action.
std::shared_ptr<Button> barButton(const QRectF& frame, const QString& title, const char* id) {
    auto button = View::make<Button>();
    button->setFrame(frame);
    button->setTitle(title);
    button->setTitleColor(UIColor::yf_mainColor());
    button->titleLabel()->setFont(platform::Font::systemFont(16));
    platform::Accessibility::setIdentifier(*button, QLatin1String(id));
    return button;
}

}  // namespace

// The title is only stored here, because the label does not exist until viewDidLoad builds the
// toolbar; viewDidAppear and showInViewController copy it onto the label.
std::shared_ptr<BirthdayPickerView> BirthdayPickerView::pickerViewController(const QString& title) {
    auto picker = std::make_shared<BirthdayPickerView>();
    picker->viewTitle_ = title;
    return picker;
}

// Pickers the registry builds by nib name get an empty title.
void BirthdayPickerView::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return pickerViewController(QString()); });
}

// The maximum date, the starting date and the age check all take today's date from this one place,
// the main queue's current time.
QDate BirthdayPickerView::today() {
    return platform::MainQueue::instance().currentDateTime().date();
}

// Subtracts the years, then takes one off when today's month and day fall before the birthday's.
// For example, with month 5 day 20 as the birthday and today month 5 day 19, eighteen years later:
// years is 18, the months match and 19 < 20, so the result is 17; on day 20 it stays 18. A
// birthday on month 2 day 29 counts as "before" on month 2 day 28 of a non-leap year, so it turns
// over on 1 March.
int BirthdayPickerView::ageOn(const QDate& birthday, const QDate& today) {
    int years = today.year() - birthday.year();
    const bool before = today.month() < birthday.month() ||
                        (today.month() == birthday.month() && today.day() < birthday.day());
    if (before) {
        --years;
    }
    return years;
}

// The backdrop fills the view and starts fully transparent. The panel, 216 + 44 = 260 points high,
// starts with its top at the view's height, so it is off screen until showInViewController slides
// it up.
void BirthdayPickerView::viewDidLoad() {
    const QSizeF size = view()->bounds().size();
    view()->setBackgroundColor(Qt::transparent);
    backgroundView_ = View::make(QRectF(QPointF(0, 0), size));
    backgroundView_->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
    backgroundView_->setBackgroundColor(Qt::black);
    backgroundView_->setAlpha(0);
    // A tap on the dimmed backdrop closes the picker the same way as Cancel.
    backgroundView_->addGestureRecognizer(platform::TapGestureRecognizer::make(
        [this](platform::GestureRecognizer&) { onClickButtonCancel(); }));
    view()->addSubview(backgroundView_);
    panel_ = View::make(QRectF(0, size.height(), size.width(), kPickerHeight + kToolbarHeight));
    panel_->setBackgroundColor(platform::TableView::groupedBackgroundColor());
    datePickerBirthday_ =
        View::make<platform::DatePicker>(QRectF(0, kToolbarHeight, size.width(), kPickerHeight));
    datePickerBirthday_->setMode(platform::DatePicker::Mode::Date);
    datePickerBirthday_->setBackgroundColor(platform::TableView::groupedBackgroundColor());
    // Dates after today cannot be picked, and the wheel opens exactly kAdultAge years back.
    datePickerBirthday_->setMaximumDate(today());
    datePickerBirthday_->setDate(QDateTime(today().addYears(-kAdultAge), QTime(0, 0)));
    panel_->addSubview(datePickerBirthday_);
    view()->addSubview(panel_);
    buildToolbar(size.width());
}

// Must run after panel_ exists: the toolbar is the panel's top 44 points and starts invisible
// until the show animation fades it in. Cancel takes the left 70 points, OK the right 70, and the
// title label fills the width − 140 points between them.
void BirthdayPickerView::buildToolbar(double width) {
    pickerToolBar_ = View::make(QRectF(0, 0, width, kToolbarHeight));
    pickerToolBar_->setBackgroundColor(Qt::white);
    pickerToolBar_->setAlpha(0);
    auto cancel =
        barButton(QRectF(0, 0, 70, kToolbarHeight), QStringLiteral("取消"), "birthday.cancel");
    cancel->addTarget(platform::ControlEventTouchUpInside,
                      [this](platform::Control&) { onClickButtonCancel(); });
    auto ok =
        barButton(QRectF(width - 70, 0, 70, kToolbarHeight), QStringLiteral("确定"), "birthday.ok");
    ok->addTarget(platform::ControlEventTouchUpInside,
                  [this](platform::Control&) { onClickButtonOK(); });
    lableTitle_ = View::make<platform::Label>(QRectF(70, 12, width - 140, 21));
    lableTitle_->setTextAlignment(platform::TextAlignment::Center);
    lableTitle_->setFont(platform::Font::systemFont(15));
    lableTitle_->setTextColor(QColor(60, 60, 60));
    pickerToolBar_->addSubview(cancel);
    pickerToolBar_->addSubview(lableTitle_);
    pickerToolBar_->addSubview(ok);
    panel_->addSubview(pickerToolBar_);
}

void BirthdayPickerView::viewDidAppear(bool) {
    lableTitle_->setText(viewTitle_);
}

// Sizes the picker's view to the host's bounds, then animates the backdrop to half opacity, the
// toolbar to full and the panel up until its bottom meets the view's bottom. For a 667-point host,
// the panel's top moves from 667 to 667 − 260 = 407.
void BirthdayPickerView::showInViewController(platform::ViewController& screen) {
    screen.addChildViewController(std::static_pointer_cast<ViewController>(shared_from_this()));
    view()->setFrame(screen.view()->bounds());
    screen.view()->addSubview(view()->shared_from_this());
    didMoveToParentViewController(&screen);
    lableTitle_->setText(viewTitle_);
    const double height = view()->bounds().height();
    const double panel = panel_->frame().height();
    View::animate(kAnimationSeconds, 0, platform::AnimationOptionCurveEaseOut,
                  [this, height, panel] {
                      backgroundView_->setAlpha(0.5);
                      pickerToolBar_->setAlpha(1);
                      QRectF frame = panel_->frame();
                      frame.moveTop(height - panel);
                      panel_->setFrame(frame);
                  });
}

void BirthdayPickerView::onClickButtonOK() {
    dismiss(true);
}

void BirthdayPickerView::onClickButtonCancel() {
    dismiss(false);
}

// closing_ is set once and never cleared, so further taps during or after the slide-down do
// nothing. `self` keeps the picker alive until the completion runs, even after its host lets go of
// it.
void BirthdayPickerView::dismiss(bool confirmed) {
    if (closing_) {
        return;
    }
    closing_ = true;
    const double height = view()->bounds().height();
    auto self = shared_from_this();
    View::animate(
        kAnimationSeconds, 0, platform::AnimationOptionCurveEaseIn,
        [this, height] {
            backgroundView_->setAlpha(0);
            pickerToolBar_->setAlpha(0);
            QRectF frame = panel_->frame();
            frame.moveTop(height);
            panel_->setFrame(frame);
        },
        [this, self, confirmed](bool) {
            // The callback gets the age on a confirmed close whether or not it reached 18.
            if (confirmed) {
                const int age = setData();
                if (selectionBlock_) {
                    selectionBlock_(age);
                }
            }
            // Detaching comes after the callback, so the callback runs while the picker is still a
            // child of its host.
            removeFromParentViewController();
            view()->removeFromSuperview();
        });
}

// Stores the date as yyyy-MM-dd text, both through the user manager and in the sign-up record,
// only for an age of 18 or more. For an under-age date, the picker shows its toast only when no
// callback is set; otherwise it leaves the caller to react to the returned age.
int BirthdayPickerView::setData() {
    const QDate birthday = datePickerBirthday_->date().date();
    const int age = ageOn(birthday, today());
    if (age >= kAdultAge) {
        const QString text = birthday.toString(QStringLiteral("yyyy-MM-dd"));
        UsersManager::share().setUserBirthday(text);
        UsersManager::share().getUserRegister().birthday = text;
    } else if (!selectionBlock_) {
        Show::showNotification(this, kUnderAge);
    }
    return age;
}
