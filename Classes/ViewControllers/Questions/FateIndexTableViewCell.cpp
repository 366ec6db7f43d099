/*
 * Builds and lays out one score card: a white rounded card with a heart animation between two
 * avatars, the score line, the server's text and two buttons. setMode fills everything from one
 * exchange and fixes the card and picture heights by screen width. layoutSubviews then places the
 * views from those heights. setMode must come after setTargetUser, because it reads the partner
 * for the avatars and the wording. The check button pushes the answer comparison onto the weakly
 * held navigation controller, and the send button returns to the conversation.
 */
#include "ViewControllers/Questions/FateIndexTableViewCell.h"

#include "App/AppManager.h"
#include "App/UsageStatsManager.h"
#include "Models/ModeUser.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TextBlock.h"
#include "Session/UsersManager.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "UIExtensions/UIView/AttributedLabel.h"
#include "ViewControllers/Questions/MessageSeeAnswerViewController.h"

using platform::Button;
using platform::View;

namespace {

constexpr double kCardTop = 15;
// The inset from the row's sides. Layout subtracts it twice, so the card is 30 narrower than the
// row.
constexpr double kSide = 15;
constexpr double kAvatarSide = 70;
const QColor kMainColor(0xDF, 0x21, 0x4F);
const QColor kScoreColor = QColor::fromRgbF(1.0, 0.2, 0.2, 1);

// Makes a round avatar. A corner radius of half the 70-point side turns the square into a circle,
// and aspect fill with clipping crops the picture instead of stretching it. The view comes back
// already added to the parent.
std::shared_ptr<WebImageView> avatar(View& parent) {
    auto image = View::make<WebImageView>();
    image->setContentMode(platform::ContentMode::ScaleAspectFill);
    image->setClipsToBounds(true);
    image->setCornerRadius(kAvatarSide / 2);
    parent.addSubview(image);
    return image;
}

}  // namespace

// Creates the card's subviews once per cell. setMode and layoutSubviews only update the content
// and the frames. Both button actions call back into this cell.
FateIndexTableViewCell::FateIndexTableViewCell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    setShowsSeparator(false);
    setBackgroundColor(Qt::transparent);
    view = View::make<View>();
    view->setBackgroundColor(Qt::white);
    view->setCornerRadius(7);
    contentView()->addSubview(view);
    animationImageView = View::make<platform::ImageView>();
    animationImageView->setContentMode(platform::ContentMode::ScaleAspectFit);
    view->addSubview(animationImageView);
    leftImageView = avatar(*view);
    rightImageView = avatar(*view);
    fateLabel = View::make<AttributedLabel>();
    fateLabel->setTextAlignment(platform::TextAlignment::Center);
    view->addSubview(fateLabel);
    tipsLabel = View::make<platform::Label>();
    tipsLabel->setFont(platform::Font::systemFont(15));
    tipsLabel->setTextColor(QColor(0x66, 0x66, 0x66));
    tipsLabel->setNumberOfLines(0);
    view->addSubview(tipsLabel);
    checkButton = View::make<Button>(Button::Type::Custom);
    checkButton->setTitle(QStringLiteral("查看答案对比"));
    checkButton->setTitleColor(QColor(0x66, 0x66, 0x66));
    checkButton->titleLabel()->setFont(platform::Font::systemFont(14));
    checkButton->setCornerRadius(10);
    checkButton->setBorderWidth(0.5);
    checkButton->setBorderColor(Qt::lightGray);
    view->addSubview(checkButton);
    sendButton = View::make<Button>(Button::Type::Custom);
    sendButton->setTitle(QStringLiteral("给TA写信"));
    sendButton->setTitleColor(Qt::white);
    sendButton->titleLabel()->setFont(platform::Font::systemFont(16));
    sendButton->setBackgroundColor(kMainColor);
    sendButton->setCornerRadius(7);
    view->addSubview(sendButton);
    checkButton->addTarget(platform::ControlEventTouchUpInside,
                           [this](platform::Control&) { checkAnswers(); });
    sendButton->addTarget(platform::ControlEventTouchUpInside,
                          [this](platform::Control&) { sendLetters(); });
}

// Clears any earlier target first, so a reused cell given null holds none. Otherwise it keeps a
// weak pointer built from the controller's own shared pointer, so the card does not keep the
// controller alive.
void FateIndexTableViewCell::setTarget(platform::NavigationController* nav) {
    target_.reset();
    if (nav) {
        target_ = std::static_pointer_cast<platform::NavigationController>(nav->self());
    }
}

// An exchange without a result scores 0. The wording follows yf::partnerAnswered. For a score of
// 86, a partner answer gives "TA和你的般配度达:86％" and otherwise "你和TA的般配度达:86％". Both prefixes are 10
// characters long, which setMode relies on.
QString FateIndexTableViewCell::scoreText(const ModeYFRevuver& exchange,
                                          const ModeYFUser& partner) {
    const int score = exchange.result ? exchange.result->score : 0;
    return yf::partnerAnswered(exchange, partner)
               ? QStringLiteral("TA和你的般配度达:%1％").arg(score)
               : QStringLiteral("你和TA的般配度达:%1％").arg(score);
}

// Measures the text with the same seven-space indent that tipsLabel shows, in the 15-point font,
// across the screen width less 30. That is the card's width when the row spans the screen.
// FateIndex::rowHeight uses the same measure, so the row and the card agree.
double FateIndexTableViewCell::tipsTextHeight(const QString& desc, double screenWidth) {
    return platform::TextBlock::measure(QStringLiteral("       %1").arg(desc),
                                        platform::Font::systemFont(15), QSizeF(screenWidth - 30, 0))
        .height();
}

void FateIndexTableViewCell::setMode(const ModeYFRevuver& exchange) {
    // Kept for checkAnswers, which passes it to the comparison screen.
    storeDate = exchange;
    const ModeUser* owner = UsersManager::share().getUserOwner();
    // Without a signed-in owner, the member's avatar URL is empty.
    const QString mine = owner ? owner->avatar : QString();
    const QString partners = targetUser.avatar_url;
    // The partner's avatar goes on the left when the partner answered, matching the "TA和你" wording
    // of scoreText.
    const bool partnerFirst = yf::partnerAnswered(exchange, targetUser);
    leftImageView->setImageWithURL(partnerFirst ? partners : mine);
    rightImageView->setImageWithURL(partnerFirst ? mine : partners);
    const QString text = scoreText(exchange, targetUser);
    const int score = exchange.result ? exchange.result->score : 0;
    fateLabel->setText(text);
    fateLabel->setFont(platform::Font::systemFont(16));
    fateLabel->setTextColor(QColor(0x33, 0x33, 0x33));
    // Colours everything after the 10-character prefix and enlarges only the digits. For
    // "TA和你的般配度达:86％" (13 characters), the red run is 3 characters ("86％") and the 27-point run is
    // 2 ("86").
    fateLabel->setColor(kScoreColor, kPrefixLength, int(text.size()) - kPrefixLength);
    fateLabel->setRunFont(platform::Font::systemFont(kScoreFontSize), kPrefixLength,
                          int(QString::number(score).size()));
    // Three frames shown over one second per cycle.
    animationImageView->setAnimationImages(
        {platform::Image::named(QStringLiteral("fateIndex_heart1")),
         platform::Image::named(QStringLiteral("fateIndex_heart2")),
         platform::Image::named(QStringLiteral("fateIndex_heart3"))});
    animationImageView->setAnimationDuration(1.0);
    animationImageView->setAnimationRepeatCount(0);
    animationImageView->startAnimating();
    const QString desc = exchange.result ? exchange.result->desc : QString();
    tipsLabel->setText(QStringLiteral("       %1").arg(desc));
    const double width = platform::DeviceInfo::screenSize().width();
    const double textHeight = tipsTextHeight(desc, width);
    // The label gets 10 points beyond its measured text.
    tipsLabelHeight = textHeight + 10;
    // The card height is the text height, plus a base of 315, 343 or 362 by width, plus 27; for a
    // 40-point text at width 375 that gives 410. Widths 375 and 414 also set a taller picture
    // area. At width 320 the picture height is left as it is, and at any other width both heights
    // are left as they are.
    if (width == 320) {
        viewHieght = textHeight + 315 + 10 + 17;
    } else if (width == 375) {
        fateImageViewHeight = 158;
        viewHieght = textHeight + 343 + 10 + 17;
    } else if (width == 414) {
        fateImageViewHeight = 177;
        viewHieght = textHeight + 362 + 10 + 17;
    }
    setNeedsLayout();
}

// Frames everything from the heights setMode computed, with the card inset 15 from each side and
// from the top. For a 375-wide row the card is 345 wide with its centre at 172.5. The heart spans
// 142.5 to 202.5, the left avatar starts at 62.5 and the right one at 212.5, each 40 from the
// centre. All are centred vertically on half the picture height.
void FateIndexTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().width() - 2 * kSide;
    view->setFrame(QRectF(kSide, kCardTop, width, viewHieght));
    const double middle = fateImageViewHeight / 2;
    animationImageView->setFrame(QRectF(width / 2 - 30, middle - 27, 60, 54));
    leftImageView->setFrame(
        QRectF(width / 2 - 40 - kAvatarSide, middle - kAvatarSide / 2, kAvatarSide, kAvatarSide));
    rightImageView->setFrame(
        QRectF(width / 2 + 40, middle - kAvatarSide / 2, kAvatarSide, kAvatarSide));
    // The score line sits just under the picture area, and the text starts 50 below it.
    fateLabel->setFrame(QRectF(10, fateImageViewHeight, width - 20, 40));
    tipsLabel->setFrame(QRectF(0, fateImageViewHeight + 50, width, tipsLabelHeight));
    // The buttons hang from the card's bottom: the send button ends 15 above it, and the check
    // button ends 15 above the send button.
    const double bottom = viewHieght - 15;
    sendButton->setFrame(QRectF(20, bottom - 40, width - 40, 40));
    checkButton->setFrame(QRectF(width / 2 - 70, bottom - 40 - 15 - 32, 140, 32));
}

// Reports which comparison was opened, chosen by yf::questionsArePartners, then pushes the
// comparison for the stored exchange and partner. If the navigation controller is gone, nothing is
// pushed, but the report is still sent.
void FateIndexTableViewCell::checkAnswers() {
    if (yf::questionsArePartners(storeDate, targetUser)) {
        UsageStatsManager::share().onTapuserYFClickComparisonIts();
    } else {
        UsageStatsManager::share().onTapuserYFClickComparisonMy();
    }
    auto answers = std::make_shared<MessageSeeAnswerViewController>();
    answers->setRevuver(storeDate);
    answers->setModeUser(targetUser);
    if (auto nav = target_.lock()) {
        nav->pushViewController(answers, true);
    }
}

void FateIndexTableViewCell::sendLetters() {
    // Passes the weakly held controller, which is null once that controller is gone.
    AppManager::share().popToConversation(target_.lock().get());
}
