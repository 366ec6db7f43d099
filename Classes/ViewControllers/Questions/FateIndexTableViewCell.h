#pragma once

#include <QString>

#include <memory>

#include "Models/Questions/ModeYFShow.h"
#include "Platform/Views/TableViewCell.h"

class AttributedLabel;
class WebImageView;

namespace platform {
class Button;
class ImageView;
class Label;
class NavigationController;
}  // namespace platform

// One score card of the match score screen: both members' avatars around a
// beating heart, "TA和你的般配度达:86％" with the score in large red digits,
// the server's text about the match, a button that opens the answers and one
// back to the conversation.
//
// The owner sets target, targetUser and allData, then setMode with the
// exchange. The card keeps a weak reference to the navigation controller it
// pushes on. Main thread only.
class FateIndexTableViewCell : public platform::TableViewCell {
  public:
    static constexpr auto kNibName = "FateIndexTableViewCell";
    // Where the score text starts: both prefixes are 10 characters long.
    static constexpr int kPrefixLength = 10;
    static constexpr double kScoreFontSize = 27;
    // The card's height on a screen of any width the layout has no value for.
    static constexpr double kDefaultCardHeight = 380;
    static constexpr double kDefaultPictureHeight = 130;

    explicit FateIndexTableViewCell(const QString& reuseIdentifier = QString::fromLatin1(kNibName));

    void setTarget(platform::NavigationController* nav);
    void setTargetUser(const ModeYFUser& user) { targetUser = user; }
    void setAllData(const ModeYFShow& show) { allData = show; }
    void setMode(const ModeYFRevuver& exchange);

    // The score text of an exchange for the partner (member answered: "你和TA…").
    static QString scoreText(const ModeYFRevuver& exchange, const ModeYFUser& partner);
    // The height of the server's text on a screen of the width.
    static double tipsTextHeight(const QString& desc, double screenWidth);

    // The check button: the answers of the card's exchange.
    void checkAnswers();
    // The send button: back to the conversation.
    void sendLetters();

    std::shared_ptr<platform::View> view;
    std::shared_ptr<platform::ImageView> animationImageView;
    std::shared_ptr<WebImageView> leftImageView;
    std::shared_ptr<WebImageView> rightImageView;
    std::shared_ptr<AttributedLabel> fateLabel;
    std::shared_ptr<platform::Label> tipsLabel;
    std::shared_ptr<platform::Button> checkButton;
    std::shared_ptr<platform::Button> sendButton;
    double viewHieght = kDefaultCardHeight;
    double fateImageViewHeight = kDefaultPictureHeight;
    double tipsLabelHeight = 0;

    ModeYFRevuver storeDate;
    ModeYFShow allData;
    ModeYFUser targetUser;

    void layoutSubviews() override;

  private:
    std::weak_ptr<platform::NavigationController> target_;
};
