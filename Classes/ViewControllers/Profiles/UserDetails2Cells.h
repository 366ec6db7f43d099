#pragma once

#include <QString>

#include <memory>

#include "Models/ModeUser.h"
#include "Platform/Views/TableViewCell.h"

namespace platform {
class ImageView;
class Label;
class ScrollView;
}  // namespace platform

// The section cells of the member profile. Each shows only what the profile
// hands it and talks to no server; the owner sets the data and then calls
// awakeFromNib() to lay the cell out again. Main thread only.

// A section title: the icon and title of the section type it heads, and the
// distance and online views of the first section.
class UserDetails2TitleCell : public platform::TableViewCell {
  public:
    static constexpr const char* kNibName = "UserDetails2TitleCell";
    explicit UserDetails2TitleCell(const QString& reuseIdentifier = QLatin1String(kNibName));

    int userDetailsType = 0;
    bool hasPhotos = false;
    QString _title;

    // Shows the title and icon of `userDetailsType` (types 5–9 and 0; any
    // other type changes nothing).
    void awakeFromNib();

    platform::ImageView* imageViewIcon() const { return imageView_.get(); }
    QString iconName() const { return iconName_; }
    platform::Label* lableTitle() const { return lableTitle_.get(); }
    platform::Label* labelDistance() const { return labelDistance_.get(); }
    platform::ImageView* imageMark() const { return imageMark_.get(); }
    platform::Label* labelIsOnline() const { return labelIsOnline_.get(); }

  private:
    void applyLocationRule(bool hideWithPhotos);

    std::shared_ptr<platform::ImageView> imageView_;
    std::shared_ptr<platform::Label> lableTitle_;
    std::shared_ptr<platform::Label> labelDistance_;
    std::shared_ptr<platform::ImageView> imageMark_;
    std::shared_ptr<platform::Label> labelIsOnline_;
    QString iconName_;
};

// The container of the photo strip; the profile fills scrollView1().
class UserDetailsPhotosCell : public platform::TableViewCell {
  public:
    static constexpr const char* kNibName = "UserDetailsPhotosCell";
    explicit UserDetailsPhotosCell(const QString& reuseIdentifier = QLatin1String(kNibName));
    platform::ScrollView* scrollView1() const { return scrollView1_.get(); }

  private:
    std::shared_ptr<platform::ScrollView> scrollView1_;
};

// The inner monologue, wrapped in the system font of size 12.
class UserDetails2MonologueCell : public platform::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "UserDetails2MonologueCell";
    explicit UserDetails2MonologueCell(
        const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));
    void setMessages(const QString& messages);
    QString messages() const { return messages_; }
    void layoutSubviews() override;

  private:
    QString messages_;
};

// The details section: one label per profile field.
class UserDetails2InformationCell : public platform::TableViewCell {
  public:
    static constexpr const char* kNibName = "UserDetails2InformationCell";
    static constexpr int kFieldCount = 17;
    explicit UserDetails2InformationCell(const QString& reuseIdentifier = QLatin1String(kNibName));
    void set_user(const ModeUser& user) { user_ = user; }
    void awakeFromNib();
    // The value labels in the order of the fields.
    platform::Label* valueLabel(int index) const;

  private:
    ModeUser user_;
    std::vector<std::shared_ptr<platform::Label>> values_;
};

// The contact section: the owner writes the QQ number and the mobile.
class UserDetails2ContactCell : public platform::TableViewCell {
  public:
    static constexpr const char* kNibName = "UserDetails2ContactCell";
    explicit UserDetails2ContactCell(const QString& reuseIdentifier = QLatin1String(kNibName));
    void awakeFromNib() {}
    platform::Label* lableQQ() const { return lableQQ_.get(); }
    platform::Label* lableMobile() const { return lableMobile_.get(); }

  private:
    std::shared_ptr<platform::Label> lableQQ_;
    std::shared_ptr<platform::Label> lableMobile_;
};

// The partner requirements: ages, heights, province, income, education.
class UserDetails2RequirementCell : public platform::TableViewCell {
  public:
    static constexpr const char* kNibName = "UserDetails2RequirementCell";
    static constexpr int kFieldCount = 5;
    explicit UserDetails2RequirementCell(const QString& reuseIdentifier = QLatin1String(kNibName));
    void set_user(const ModeUser& user) { user_ = user; }
    void awakeFromNib();
    platform::Label* valueLabel(int index) const;

  private:
    ModeUser user_;
    std::vector<std::shared_ptr<platform::Label>> values_;
};
