/*
 * Runs the profile questions as six stacked panels of tagged answer buttons, with tags 1001 to
 * 1047 split by kPanelTags. A file-wide tap counter chooses, through the man's or the woman's
 * order, the panel each tap comes from and the panels shown next. The session's current question
 * is loaded at the start and after each tap, as two leading texts followed by its choices. The
 * next panel's buttons are titled from that list, so choiceFor turns a tag into the very text
 * written as the answer. Once the session reports no questions left, the user is saved and the
 * avatar step follows.
 */
#include "ViewControllers/Account/RegisterQuestion.h"

#include <cstdlib>
#include "App/AppManager.h"
#include "Network/Constants.h"
#include "Platform/Screens/BarButtonItem.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Session/UsersManager.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Account/RegisterQuestionTable.h"

using platform::Button;
using platform::Label;
using platform::View;

namespace {

// Shared by every RegisterQuestion and reset in viewDidLoad; tap n (counting from 1) comes from
// panel order[n - 1].
int gTapCount = 0;

// Per panel: its first and last tag, and where tag t stands in the choices
// with the two leading texts (position t - offset).
struct PanelTags {
    int first;
    int last;
    int offset;
};
// Tags run on without gaps across the panels (7, 5, 5, 12, 12 and 6 buttons). For example, panel
// 1's tag 1001 is position 1001 - 999 = 2, the first choice, while panel 4's tag 1018 is position
// 1018 - 1012 = 6.
constexpr PanelTags kPanelTags[RegisterQuestion::kPanels] = {
    {1001, 1007, 999},  {1008, 1012, 1006}, {1013, 1017, 1011},
    {1018, 1029, 1012}, {1030, 1041, 1024}, {1042, 1047, 1040}};

// Which panel each answer tap comes from.
constexpr int kManOrder[RegisterQuestion::kPanels] = {1, 2, 3, 4, 5, 6};
// For a woman, the fourth tap comes from panel 6 (height), the fifth from panel 4 and the sixth
// from panel 5; showPanelsAfter uncovers the panels in that order.
constexpr int kWomanOrder[RegisterQuestion::kPanels] = {1, 2, 3, 6, 4, 5};

const char* const kWomanQuestions[RegisterQuestion::kPanels] = {
    "美女,你的职业是什么?",     "美女,你的学历是什么?",     "美女,你的收入是多少?",
    "美女,你的兴趣爱好是什么?", "美女,你的个性特征是什么?", "美女,你的身高是多少?"};
const char* const kManQuestions[RegisterQuestion::kPanels] = {
    "帅哥,你的职业是什么?",     "帅哥,你的学历是什么?",     "帅哥,你的收入是多少?",
    "帅哥,你的兴趣爱好是什么?", "帅哥,你的个性特征是什么?", "帅哥,你的身高是多少?"};
const char* const kWomanPersonalities[12] = {"有爱心", "可爱", "直爽", "顾家", "孝顺", "好强",
                                             "爱吃",   "宅",   "好动", "善良", "勇敢", "多愁善感"};
const char* const kWomanHeights[6] = {"150以下",   "151-155cm", "156-160cm",
                                      "161-165cm", "166-170cm", "171以上"};

const QString kNoQuestion = QStringLiteral("请将wifi代理关闭");

// The man's button titles: the entries of the lists each panel offers.
QString manTitle(int panel, int tag) {
    const PanelTags& tags = kPanelTags[panel - 1];
    // The list entry is the position minus the two leading texts. Tag 1001 gives 1001 - 999 - 2 =
    // 0, the first occupation, and an entry past a list's end reads as an empty title.
    const int entry = tag - tags.offset - 2;
    switch (panel) {
        case 1:
            return Constants::get_ARRAY_OCCUPATION().value(entry);
        case 2:
            return Constants::get_ARRAY_EDUCATION().value(entry);
        case 3:
            return Constants::get_ARRAY_INCOME().value(entry);
        case 4:
            return Constants::get_ARRAY_INTEREST().value(entry);
        case 5:
            return Constants::get_ARRAY_PERSONALITY_MAN().value(entry);
        default:
            return Constants::get_ARRAY_HEIGHT_MAN().value(entry);
    }
}

bool isWoman() {
    return UsersManager::share().getSex() == 0;
}

}  // namespace

void RegisterQuestion::registerScene() {
    platform::StoryboardRegistry::shared().registerScene(
        QLatin1String(kStoryboard), QLatin1String(kScene),
        [] { return std::make_shared<RegisterQuestion>(); });
}

int RegisterQuestion::tapCount() {
    return gTapCount;
}

void RegisterQuestion::loadView() {
    auto root = View::make(screenBounds());
    root->setBackgroundColor(QColor(0xF4, 0xF4, 0xF4));
    // Panel 1 is the root itself, so it is never hidden. Panels 2–6 are full-size subviews added
    // in order, each one drawn above the ones before it.
    panels_[0] = root;
    buildPanel(*root, 1);
    for (int number = 2; number <= kPanels; ++number) {
        auto panel = View::make(root->bounds());
        panel->setBackgroundColor(QColor(0xF4, 0xF4, 0xF4));
        panels_[size_t(number - 1)] = panel;
        buildPanel(*panel, number);
        root->addSubview(panel);
    }
    setView(root);
}

void RegisterQuestion::buildPanel(View& panel, int number) {
    const double width = panel.bounds().width();
    auto avatar = View::make<platform::ImageView>(QRectF(10, 16, 44, 44));
    avatar->setImage(platform::Image::named(QStringLiteral("_avatar_default0")));
    avatar->setCornerRadius(22);
    avatar->setClipsToBounds(true);
    panel.addSubview(avatar);
    imageAvatar_[size_t(number - 1)] = avatar;

    auto bubble = View::make<platform::ImageView>(QRectF(60, 16, width - 70, 44));
    panel.addSubview(bubble);
    imageQ_[size_t(number - 1)] = bubble;
    auto label = View::make<Label>(QRectF(76, 16, width - 96, 44));
    label->setText(QString::fromUtf8(kManQuestions[number - 1]));
    label->setFont(platform::Font::systemFont(15));
    label->setTextColor(QColor(0x33, 0x33, 0x33));
    panel.addSubview(label);
    labels_[size_t(number - 1)] = label;

    const PanelTags& tags = kPanelTags[number - 1];
    // Three columns with margins of 15 and gaps of 10 make each button (width - 50) / 3 wide, with
    // rows 46 apart. For example, index 7 sits in column 1, row 2, at y = 76 + 2 × 46 = 168.
    const double buttonWidth = (width - 50) / 3;
    for (int tag = tags.first; tag <= tags.last; ++tag) {
        const int index = tag - tags.first;
        auto button = View::make<Button>();
        button->setFrame(QRectF(15 + (index % 3) * (buttonWidth + 10),
                                76 + double(std::div(index, 3).quot) * 46, buttonWidth, 36));
        button->setTag(tag);
        // These are the man's titles for now; viewDidLoad swaps in the woman's titles for panels 5
        // and 6, and titleNextPanel retitles the next panel from the question data.
        button->setTitle(manTitle(number, tag));
        button->setTitleColor(QColor(0x55, 0x55, 0x55));
        button->setBackgroundColor(Qt::white);
        button->setCornerRadius(4);
        button->titleLabel()->setFont(platform::Font::systemFont(14));
        button->titleLabel()->setNumberOfLines(2);
        button->titleLabel()->setAdjustsFontSizeToFitWidth(true);
        button->titleLabel()->setMinimumScaleFactor(0.6);
        platform::Accessibility::setIdentifier(*button, QStringLiteral("question.%1").arg(tag));
        panel.addSubview(button);
    }
}

void RegisterQuestion::viewDidLoad() {
    // Resets the shared count, so a new screen starts at tap 1 even if an earlier one stopped
    // midway.
    gTapCount = 0;
    setTitle(QStringLiteral("用户资料"));
    navigationItem().setLeftBarButtonItem(nullptr);
    navigationItem().setHidesBackButton(true);
    navigationItem().setRightBarButtonItem(platform::BarButtonItem::withTitle(
        QStringLiteral("跳过"), platform::BarButtonItem::Style::Plain, [this] { skip(); }));
    AppManager::share().setNavigationBarColor(navigationController());
    loadQuestionData();

    const bool woman = isWoman();
    const platform::Image bubble = platform::Image::named(QStringLiteral("bubble-flat-incoming"))
                                       .resizable(platform::EdgeInsets{14, 21, 14, 21});
    for (int i = 0; i < kPanels; ++i) {
        if (woman) {
            imageAvatar_[size_t(i)]->setImage(
                platform::Image::named(QStringLiteral("_avatar_default1")));
            labels_[size_t(i)]->setText(QString::fromUtf8(kWomanQuestions[i]));
        }
        imageQ_[size_t(i)]->setImage(bubble);
        if (i > 0) {
            panels_[size_t(i)]->setHidden(true);
        }
    }
    // Integer arithmetic gives green 114 × 255 / 225 = 129 and blue 162 × 255 / 225 = 183, at
    // alpha 128.
    const QColor border(255, 114 * 255 / 225, 162 * 255 / 225, 128);
    for (int tag = kFirstTag; tag <= kLastTag; ++tag) {
        Button* button = buttonWithTag(tag);
        button->setBorderWidth(1);
        button->setBorderColor(border);
        button->addTarget(platform::ControlEventTouchUpInside,
                          [this, tag](platform::Control&) { onTapNext(tag); });
    }
    if (woman) {
        for (int i = 0; i < 12; ++i) {
            buttonWithTag(1030 + i)->setTitle(QString::fromUtf8(kWomanPersonalities[i]));
        }
        for (int i = 0; i < 6; ++i) {
            buttonWithTag(1042 + i)->setTitle(QString::fromUtf8(kWomanHeights[i]));
        }
    }
    // When question data is loaded, panel 1's titles are replaced for the first tap and buttons
    // past the list turn blank; without the data the static titles stay.
    titleNextPanel();
}

void RegisterQuestion::titleNextPanel() {
    const int tap = gTapCount + 1;
    if (tap > kPanels || !tableViewData_ || !question_) {
        return;
    }
    // For example, for a woman after three taps, tap 4 comes from panel 6, so buttons 1042–1047
    // take list positions 2–7.
    const int number = (isWoman() ? kWomanOrder : kManOrder)[tap - 1];
    const PanelTags& tags = kPanelTags[number - 1];
    for (int tag = tags.first; tag <= tags.last; ++tag) {
        // A button past the end of the list has no choice: it shows no text
        // and its tap writes nothing.
        buttonWithTag(tag)->setTitle(choiceFor(number, tag).value_or(QString()));
    }
}

void RegisterQuestion::loadQuestionData() {
    question_ = UsersManager::share().getQuestionItem();
    tableViewData_.reset();
    if (!question_) {
        return;
    }
    // A question without a list becomes an empty list. The two prepends then put an empty string
    // at position 0 and the title at position 1, so choices start at position 2.
    tableViewData_ = RegisterQuestionTable::getQuestionTypeList(*question_).value_or(QStringList{});
    questionTitle_ = question_->questionTitle;
    tableViewData_->prepend(questionTitle_);
    tableViewData_->prepend(QString());
}

std::optional<QString> RegisterQuestion::choiceFor(int panel, int tag) const {
    if (panel < 1 || panel > kPanels || !tableViewData_) {
        return std::nullopt;
    }
    const PanelTags& tags = kPanelTags[panel - 1];
    // For example, on panel 2 tag 1010 is position 1010 - 1006 = 4, the third choice. A list of 3
    // choices (size 5) covers it, but a list of 2 choices (size 4) does not.
    const int position = tag - tags.offset;
    // Positions 0 and 1 hold the leading texts, never a choice.
    if (tag < tags.first || tag > tags.last || position < 2 || position >= tableViewData_->size()) {
        return std::nullopt;
    }
    return tableViewData_->at(position);
}

void RegisterQuestion::onTapNext(int tag) {
    // Without question data the tap is not counted and nothing is written; only the notice
    // appears.
    if (!tableViewData_ || !question_) {
        Show::showSuccessNotificationCenter(this, kNoQuestion);
        return;
    }
    const bool woman = isWoman();
    const int tap = ++gTapCount;
    // After the sixth tap the panel number is 0, which choiceFor rejects. A tag outside the range
    // of the panel this count expects also writes nothing.
    const int panelNumber = tap <= kPanels ? (woman ? kWomanOrder : kManOrder)[tap - 1] : 0;
    showPanelsAfter(tap, woman);
    if (const auto choice = choiceFor(panelNumber, tag)) {
        RegisterQuestionTable::setQuestionAnswer(*question_, *choice);
    }
    // While the session still has questions, the next one is loaded and the next panel retitled.
    // Otherwise the user record is saved and skip moves to the avatar step; skip's data check
    // passes because nothing was reloaded.
    if (UsersManager::share().getQuestionListCount() > 0) {
        loadQuestionData();
        titleNextPanel();
        return;
    }
    UsersManager::share().updateUser();
    skip();
}

void RegisterQuestion::showPanelsAfter(int tap, bool woman) {
    const auto show = [this](int number, bool shown) {
        panels_[size_t(number - 1)]->setHidden(!shown);
    };
    // For a man, panels only accumulate. For a woman, panel 6 was added after panels 4 and 5 and
    // lies above them, so it is hidden after tap 4 to uncover panel 4, and panel 4 is hidden after
    // tap 5.
    switch (tap) {
        case 1:
            show(2, true);
            break;
        case 2:
            show(3, true);
            break;
        case 3:
            show(woman ? 6 : 4, true);
            break;
        case 4:
            if (woman) {
                show(6, false);
                show(4, true);
            } else {
                show(5, true);
            }
            break;
        case 5:
            if (woman) {
                show(4, false);
                show(5, true);
            } else {
                show(6, true);
            }
            break;
        default:
            break;
    }
}

void RegisterQuestion::skip() {
    // Skipping needs a loaded question; without one the notice shows and the screen stays.
    if (!tableViewData_ || !question_) {
        Show::showSuccessNotificationCenter(this, kNoQuestion);
        return;
    }
    AppManager::share().transferUpdateAvatarRegister(navigationController());
}

View* RegisterQuestion::panel(int number) const {
    return number >= 1 && number <= kPanels ? panels_[size_t(number - 1)].get() : nullptr;
}

// Searches only the one panel whose range holds the tag, among that panel's direct subviews. A tag
// outside 1001–1047 gives nullptr, and so does a matching subview that is not a Button.
Button* RegisterQuestion::buttonWithTag(int tag) const {
    for (int number = 1; number <= kPanels; ++number) {
        const PanelTags& tags = kPanelTags[number - 1];
        if (tag < tags.first || tag > tags.last) {
            continue;
        }
        for (const auto& sub : panels_[size_t(number - 1)]->subviews()) {
            if (sub->tag() == tag) {
                return dynamic_cast<Button*>(sub.get());
            }
        }
    }
    return nullptr;
}

Label* RegisterQuestion::panelLabel(int number) const {
    return number >= 1 && number <= kPanels ? labels_[size_t(number - 1)].get() : nullptr;
}
