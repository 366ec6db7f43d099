#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "Models/BrowseMember.h"
#include "Models/ModeUser.h"
#include "Models/Profiles/ModeUserDetails.h"
#include "Platform/Input/GestureRecognizer.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/TableView.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"
#include "UIExtensions/ImageCache/ImageLoader.h"
#include "Util/NewestAnswer.h"

class RingProgressImageView;
class StretchyHeader;

namespace platform {
class Button;
class ImageView;
class Label;
class SwipeGestureRecognizer;
}  // namespace platform

// Another member's profile ("UserDetails2"): a blurred-avatar header that
// stretches, the sections of the member's record, a report and blacklist
// row, and a bottom bar (next member, follow, greet or write) with a gift
// button. The member comes from the session's browse list when the view
// loads; without one the screen stays empty. Its nib also brings a plain
// next and greet pair under the bar, a right swipe back to the first screen
// and a tap on the top-left corner that leaves while the header shows whole.
//
// Loads: of the loads on their way the newest member that came is shown
// (where the newest load fails, the last one that came); a transport failure
// or a refusal (negative error) of the newest load keeps what is shown and
// toasts, once no older load can still bring a member. Each load shows its
// own loading box, which stays until that load's answer, used or not, comes.
// A "JIAHEI" notice reloads the screen only when it names the member shown
// (before the first answer, the member it was opened for). The "JIAHEI"
// observation and the header's bar updates end with the screen. Main thread
// only.
class UserDetails2 : public platform::ViewController,
                     public platform::TableViewDataSource,
                     public platform::TableViewDelegate {
  public:
    static constexpr const char* kNibName = "UserDetails2";
    static constexpr double kHeaderHeight = 210;
    // The shade along the header's foot under the nickname and summary.
    static constexpr double kTextShadeHeight = 110;
    // The part of the bottom bar that lies on the screen.
    static constexpr double kBottomBarHeight = 40;
    // Row types of this table.
    enum RowType {
        kEmpty = 3,
        kTitle = 4,
        kPhotos = 5,
        kMonologue = 6,
        kDetails = 7,
        kContact = 8,
        kRequirements = 9,
        kButtons = 62
    };

    UserDetails2();
    ~UserDetails2() override;
    [[gnu::cold]] static void registerNib();
    // The profile screen whose view loaded last, while it exists.
    static UserDetails2* sharedUserDetails2();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void getUser(const QString& uid);
    void getUserNext();
    // The uid of the member shown, else of the member the screen opened for.
    QString shownUid() const;
    void initTableViewData(const ModeUser& user);
    // The rows a member record gives, in table order.
    static QList<ModeUserDetails> rowsFor(const ModeUser& user);
    // The parameters of a next-member request, from the saved search keys.
    static Parameters nextParameters();
    static int heightForCellWithPost(const QString& text);

    void buttonPressedNext();
    void buttonPressedFollow();
    void buttonPressedRing();
    void buttonIsBack();
    void sendGift();
    void onTapHeadavater();
    void onTapPhoto(int index);
    void transferPhotoBrowser(int index);
    // The nib's pair and exits.
    void onTapNext();
    void onTapRing();
    void onTapBack(const QPointF& location);
    void handleSwipes(unsigned direction);
    void popToRootView();
    // The top bar for a table offset.
    void updateTopBar(double offsetY);

    const std::optional<ModeUser>& thisUser() const { return thisUser_; }
    const QList<ModeUserDetails>& tableViewData() const { return tableViewData_; }
    platform::TableView* tableView() const { return tableView_.get(); }
    platform::View* topView() const { return topView_.get(); }
    platform::Label* nickNameLabel() const { return nickNameLabel_.get(); }
    platform::View* customHeadView() const { return customHeadView_.get(); }
    platform::ImageView* imageViewBackgroundBlur() const { return imageViewBackgroundBlur_.get(); }
    // The shade picture: clear at its top, darkening toward its foot.
    static platform::Image textShadeImage();
    platform::Label* lableTopMessage1() const { return lableTopMessage1_.get(); }
    platform::Label* lableTopMessage2() const { return lableTopMessage2_.get(); }
    platform::Button* button_next() const { return button_next_.get(); }
    platform::Button* button_follow() const { return button_follow_.get(); }
    platform::Button* button_ring() const { return button_ring_.get(); }
    platform::Button* sendGiftBtn() const { return sendGiftBtn_.get(); }
    platform::Button* buttonNext() const { return buttonNext_.get(); }
    platform::Button* buttonRing() const { return buttonRing_.get(); }
    platform::SwipeGestureRecognizer* rightSwipeGestureRecognizer() const {
        return rightSwipeGestureRecognizer_.get();
    }
    StretchyHeader* header() const { return header_.get(); }
    RingProgressImageView* headAvatar() const { return imageViewHeadavater_.get(); }

    int numberOfRows(platform::TableView&, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView&,
                                                        const platform::IndexPath&) override;
    double heightForRow(platform::TableView&, const platform::IndexPath&) override;
    void scrollViewDidScroll(platform::ScrollView&) override;

  private:
    void load(const Parameters& parameters);
    void setupHeadBackground(const QString& url);
    void setupHeadavater(const QString& url);
    void setupHeadMessages(const QString& line1, const QString& line2);
    void buildTopBar();
    void loadNibControls(platform::View& root);
    // The screen's own recognizers recognise together with any other.
    template <typename R>
    static std::shared_ptr<R> together(std::shared_ptr<R> recognizer) {
        recognizer->shouldRecognizeSimultaneously =
            [](platform::GestureRecognizer&, platform::GestureRecognizer&) { return true; };
        return recognizer;
    }
    void initButton();
    void placeNibPair(double screenHeight);
    std::shared_ptr<platform::TableViewCell> titleCell(const ModeUserDetails& row);
    std::shared_ptr<platform::TableViewCell> photosCell();
    std::shared_ptr<platform::TableViewCell> sectionCell(const ModeUserDetails& row);

    std::optional<BrowseMember> item_;
    std::optional<ModeUser> thisUser_;
    QList<ModeUserDetails> tableViewData_;
    std::unique_ptr<StretchyHeader> header_;
    std::shared_ptr<platform::TableView> tableView_;
    std::shared_ptr<platform::View> customHeadView_;
    std::shared_ptr<platform::ImageView> imageViewBackgroundBlur_;
    std::shared_ptr<platform::ImageView> textShade_;
    std::shared_ptr<RingProgressImageView> imageViewHeadavater_;
    std::shared_ptr<platform::Label> lableTopMessage1_;
    std::shared_ptr<platform::Label> lableTopMessage2_;
    std::shared_ptr<platform::View> topView_;
    std::shared_ptr<platform::Label> nickNameLabel_;
    std::shared_ptr<platform::Button> button_next_;
    std::shared_ptr<platform::Button> button_follow_;
    std::shared_ptr<platform::Button> button_ring_;
    std::shared_ptr<platform::Button> sendGiftBtn_;
    std::shared_ptr<platform::Button> buttonNext_;
    std::shared_ptr<platform::Button> buttonRing_;
    std::shared_ptr<platform::SwipeGestureRecognizer> rightSwipeGestureRecognizer_;
    ImageLoadTarget backgroundLoad_;
    NewestAnswer<held::MemberProfile> loads_;
    int pendingLoads_ = 0;
};
