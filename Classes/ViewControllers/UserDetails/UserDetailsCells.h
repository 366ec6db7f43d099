#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/ScrollView.h"
#include "Platform/Views/TableViewCell.h"
#include "Platform/Views/WebView.h"

class UserDetails;

// The cells of the classic profile, each made as from the nib of its name
// and reused under that name; the profile fills them. Main thread only.

// The follow, blacklist and report buttons. The follow and blacklist
// buttons are disabled once tapped and enabled again when the profile hands
// the cell out anew. The cell refers to its profile without owning it.
class UserDatailsButton2Cell : public platform::TableViewCell {
  public:
    static constexpr const char* kNibName = "UserDatailsButton2Cell";
    explicit UserDatailsButton2Cell(Style style = Style::Default,
                                    const QString& reuseIdentifier = QLatin1String(kNibName));

    void setController(UserDetails* controller) { controller_ = controller; }
    void setUid(const QString& uid) { uid_ = uid; }
    void setUid00(const QString& uid);
    void setButtonEnable();

    void buttonPressedFollowers();
    void buttonPressedBlack();
    void buttonPressedReport();

    platform::Button* buttonFollowers() const { return buttonFollowers_.get(); }
    platform::Button* buttonBlacks() const { return buttonBlacks_.get(); }
    platform::Button* buttonReport() const { return buttonReport_.get(); }

  private:
    std::shared_ptr<platform::Button> makeButton(const QRectF& frame, const QString& title,
                                                 const QColor& colour, const char* id);

    UserDetails* controller_ = nullptr;
    QString uid_;
    std::shared_ptr<platform::Button> buttonFollowers_;
    std::shared_ptr<platform::Button> buttonBlacks_;
    std::shared_ptr<platform::Button> buttonReport_;
};

// The member's details page.
class UserDetailsWebCell : public platform::TableViewCell {
  public:
    static constexpr const char* kNibName = "UserDetailsWebTableViewCell";
    explicit UserDetailsWebCell(Style style = Style::Default,
                                const QString& reuseIdentifier = QLatin1String(kNibName));
    void layoutSubviews() override;
    platform::WebView* webView() const { return webView_.get(); }

  private:
    std::shared_ptr<platform::WebView> webView_;
};

// A title row ("生活照").
class UserDetails2LableCell : public platform::TableViewCell {
  public:
    static constexpr const char* kNibName = "UserDetails2LableCell";
    explicit UserDetails2LableCell(Style style = Style::Default,
                                   const QString& reuseIdentifier = QLatin1String(kNibName));
    void layoutSubviews() override;
    platform::Label* lableKey() const { return lableKey_.get(); }

  private:
    std::shared_ptr<platform::Label> lableKey_;
};

// The horizontal strip of album thumbnails.
class UserDetailsPhotosTableViewCell : public platform::TableViewCell {
  public:
    static constexpr const char* kNibName = "UserDetailsPhotosTableViewCell";
    explicit UserDetailsPhotosTableViewCell(
        Style style = Style::Default, const QString& reuseIdentifier = QLatin1String(kNibName));
    void layoutSubviews() override;
    platform::ScrollView* scrollView1() const { return scrollView1_.get(); }

  private:
    std::shared_ptr<platform::ScrollView> scrollView1_;
};
