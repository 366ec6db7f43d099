#pragma once

#include <QColor>
#include <QString>

#include <memory>

#include "Platform/Views/TableViewCell.h"

class WebImageView;

namespace platform {
class Button;
class Label;
}  // namespace platform

// A member row of the visitors and followers lists: the avatar, the
// nickname, a line with age, height and province, and a greet button whose
// colour tells whether the member was greeted today. Main thread only.
class MemberRowCell : public platform::TableViewCell {
  public:
    static constexpr const char* kName = "SearchCell";
    static constexpr double kHeight = 90;

    explicit MemberRowCell(const QString& reuseIdentifier = QLatin1String(kName));

    // Shows a member; `greeted` picks the greet button's colour.
    void show(const QString& avatar, const QString& nickname, const QString& details, bool greeted);
    void setGreeted(bool greeted);
    // The greet button's colour: grey once greeted today, the main colour before.
    static QColor greetColor(bool greeted);

    WebImageView* imageviewAvatar() const { return imageviewAvatar_.get(); }
    platform::Label* lableNickname() const { return lableNickname_.get(); }
    platform::Label* lableDetailed() const { return lableDetailed_.get(); }
    platform::Button* buttonRing() const { return buttonRing_.get(); }

  private:
    std::shared_ptr<WebImageView> imageviewAvatar_;
    std::shared_ptr<platform::Label> lableNickname_;
    std::shared_ptr<platform::Label> lableDetailed_;
    std::shared_ptr<platform::Button> buttonRing_;
};
