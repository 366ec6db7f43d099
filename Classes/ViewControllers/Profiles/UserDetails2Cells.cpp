/*
 * Builds the section cells of the member profile in code. Each constructor creates its labels and
 * image views at fixed positions measured from the screen width, and the owner fills them in
 * later. The field sections share addFieldRows, which stacks caption and value label pairs and
 * returns only the value labels, so the information and requirement cells address rows by index in
 * caption order. The title cell's awakeFromNib picks a title and icon by userDetailsType and sets
 * the distance views through the location check. The monologue cell sizes its detail label in
 * layoutSubviews from the stored message.
 */
#include "ViewControllers/Profiles/UserDetails2Cells.h"

#include "Platform/Core/DeviceInfo.h"
#include "Platform/Services/LocationProvider.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/ScrollView.h"
#include "Platform/Views/TextBlock.h"
#include "Session/UsersManager.h"
#include "UIExtensions/UIColorPalette.h"

using platform::Label;
using platform::View;

namespace {

double screenWidth() {
    return platform::DeviceInfo::screenSize().width();
}

// Creates a label in the system font of the given size and colour, adds it to parent, and returns
// it so the caller can set its text or keep it.
std::shared_ptr<Label> addLabel(View& parent, const QRectF& frame, double size, QColor color) {
    auto label = View::make<Label>(frame);
    label->setFont(platform::Font::systemFont(size));
    label->setTextColor(color);
    parent.addSubview(label);
    return label;
}

// Captions and values in two columns, one row of 30 points per field.
std::vector<std::shared_ptr<Label>> addFieldRows(View& parent, const QStringList& captions,
                                                 double top) {
    std::vector<std::shared_ptr<Label>> values;
    const double width = screenWidth();
    double y = top;
    for (const QString& caption : captions) {
        // Captions sit at x 20 and are 90 wide; values start at x 110 and end 20 points from the
        // right edge, so on a 375-point screen a value is 245 wide. Row i sits at top + 30*i, so
        // 17 rows starting at 0 end at 510.
        addLabel(parent, QRectF(20, y, 90, 30), 13, QColor(0x99, 0x99, 0x99))->setText(caption);
        values.push_back(
            addLabel(parent, QRectF(110, y, width - 130, 30), 13, QColor(0x33, 0x33, 0x33)));
        y += 30;
    }
    return values;
}

// True only when a provider exists, location services are on and authorization is
// AuthorizedAlways; a null provider counts as failing.
bool locationTestPasses() {
    const auto provider = platform::LocationProvider::make();
    return provider && provider->locationServicesEnabled() &&
           provider->authorizationStatus() == platform::LocationAuthorization::AuthorizedAlways;
}

}  // namespace

UserDetails2TitleCell::UserDetails2TitleCell(const QString& reuseIdentifier)
    : platform::TableViewCell(Style::Default, reuseIdentifier) {
    // The right-hand views are placed from the screen width. On a 375-point screen the online
    // label spans 205 to 265, the location mark starts at 271 and the distance label spans 287 to
    // 365.
    const double width = screenWidth();
    imageView_ = View::make<platform::ImageView>(QRectF(15, 14, 16, 16));
    lableTitle_ = addLabel(*this, QRectF(38, 7, 150, 30), 15, QColor(0x33, 0x33, 0x33));
    imageMark_ = View::make<platform::ImageView>(QRectF(width - 104, 15, 12, 14));
    imageMark_->setImage(platform::Image::named(QStringLiteral("userdetails_location")));
    labelDistance_ = addLabel(*this, QRectF(width - 88, 7, 78, 30), 12, QColor(0x99, 0x99, 0x99));
    labelIsOnline_ = addLabel(*this, QRectF(width - 170, 7, 60, 30), 12, UIColor::yf_mainColor());
    // The title, distance and online labels were already added by addLabel, so only the two image
    // views need adding here.
    addSubview(imageView_);
    addSubview(imageMark_);
    setBackgroundColor(Qt::transparent);
}

// When the location check fails this returns without touching the views, so they keep whatever
// visibility they had. Otherwise the distance label and mark are hidden when the caller asks for
// it or UsersManager has no location; the online label is left alone.
void UserDetails2TitleCell::applyLocationRule(bool hideWithPhotos) {
    if (!locationTestPasses()) {
        return;
    }
    const bool hidden = hideWithPhotos || !UsersManager::share().getLocation();
    labelDistance_->setHidden(hidden);
    imageMark_->setHidden(hidden);
}

void UserDetails2TitleCell::awakeFromNib() {
    struct Section {
        int type;
        const char* title;
        const char* icon;
    };
    // Each entry maps a section type to its title and icon name. Type 0 has no fixed title and
    // takes _title instead.
    static const Section kSections[] = {
        {5, "生活照片", "userdetails_photos"},      {6, "内心独白", "userdetails_monologue"},
        {7, "详细资料", "userdetails_information"}, {8, "联系方式", "userdetails_requirement"},
        {9, "征友条件", "userdetails_contact"},     {0, nullptr, "usercenter_button_guest"},
    };
    // The types are distinct, so at most one entry matches. With no match, the title, icon and
    // visibility stay as they were.
    for (const Section& section : kSections) {
        if (section.type != userDetailsType) {
            continue;
        }
        lableTitle_->setText(section.title ? QString::fromUtf8(section.title) : _title);
        iconName_ = QString::fromLatin1(section.icon);
        imageView_->setImage(platform::Image::named(iconName_));
        // Type 5 hides the distance views only when there is no location, and type 6 also hides
        // them when the member has photos. Every other matched type hides the distance label, the
        // mark and the online label.
        if (userDetailsType == 5 || userDetailsType == 6) {
            applyLocationRule(userDetailsType == 6 && hasPhotos);
        } else {
            labelDistance_->setHidden(true);
            imageMark_->setHidden(true);
            labelIsOnline_->setHidden(true);
        }
    }
    setBackgroundColor(Qt::transparent);
}

UserDetailsPhotosCell::UserDetailsPhotosCell(const QString& reuseIdentifier)
    : platform::TableViewCell(Style::Default, reuseIdentifier) {
    // The strip spans the screen less 10 points on each side and is 66 high, the height of the
    // photos placed into it.
    scrollView1_ = View::make<platform::ScrollView>(QRectF(10, 7, screenWidth() - 20, 66));
    addSubview(scrollView1_);
}

UserDetails2MonologueCell::UserDetails2MonologueCell(const QString& reuseIdentifier)
    : platform::TableViewCell(Style::Subtitle, reuseIdentifier) {
    textLabel()->setTextColor(Qt::darkGray);
    detailTextLabel()->setFont(platform::Font::systemFont(12));
    detailTextLabel()->setNumberOfLines(0);
    setSelectionStyle(SelectionStyle::Gray);
}

// The text is kept in messages_ because layoutSubviews measures it to size the detail label.
void UserDetails2MonologueCell::setMessages(const QString& messages) {
    messages_ = messages;
    detailTextLabel()->setText(messages);
    setNeedsLayout();
}

void UserDetails2MonologueCell::layoutSubviews() {
    platform::TableViewCell::layoutSubviews();
    // The wrap width is the screen less 40 points. The detail label's height comes from measuring
    // messages_ in the same 12-point font the constructor set, so a longer monologue gets a taller
    // frame.
    const double width = screenWidth() - 40;
    imageView()->setFrame(QRectF(10, 10, 50, 50));
    textLabel()->setFrame(QRectF(20, 0, width, 20));
    const QSizeF needed =
        platform::TextBlock::measure(messages_, platform::Font::systemFont(12), QSizeF(width, 0));
    detailTextLabel()->setFrame(QRectF(20, 5, width, needed.height()));
    setBackgroundColor(Qt::transparent);
}

UserDetails2InformationCell::UserDetails2InformationCell(const QString& reuseIdentifier)
    : platform::TableViewCell(Style::Default, reuseIdentifier) {
    values_ = addFieldRows(
        *this,
        {"星座", "血型", "体重", "职业", "住房", "购车", "学历", "月收入", "婚姻状况", "要小孩",
         "魅力部位", "个性", "兴趣爱好", "喜欢的类型", "异地恋", "婚前性行为", "与父母同住"},
        0);
    setBackgroundColor(Qt::transparent);
}

// Returns null for an index outside the created rows.
platform::Label* UserDetails2InformationCell::valueLabel(int index) const {
    return index >= 0 && index < int(values_.size()) ? values_[size_t(index)].get() : nullptr;
}

// Texts are listed in caption order, so text i lands in row i; the weight gets a kg suffix, so 60
// becomes 60kg. The loop indexes values_ without a check and relies on the constructor having
// created kFieldCount rows.
void UserDetails2InformationCell::awakeFromNib() {
    const ModeUser& u = user_;
    const QString texts[kFieldCount] = {
        u.constellation,       u.blood_type,     QStringLiteral("%1kg").arg(u.weight),
        u.occupation,          u.house,          u.car,
        u.education,           u.income,         u.marriage,
        u.will_child,          u.charm_position, u.personalities,
        u.interests,           u.love_type,      u.will_long_distance,
        u.will_premarital_sex, u.will_parent};
    for (int i = 0; i < kFieldCount; ++i) {
        values_[size_t(i)]->setText(texts[i]);
    }
}

UserDetails2ContactCell::UserDetails2ContactCell(const QString& reuseIdentifier)
    : platform::TableViewCell(Style::Default, reuseIdentifier) {
    // Two rows start 2 points down. The first value label holds the QQ number and the second the
    // mobile.
    auto values = addFieldRows(*this, {"QQ", "手机"}, 2);
    lableQQ_ = values[0];
    lableMobile_ = values[1];
    setBackgroundColor(Qt::transparent);
}

UserDetails2RequirementCell::UserDetails2RequirementCell(const QString& reuseIdentifier)
    : platform::TableViewCell(Style::Default, reuseIdentifier) {
    // Five rows start 3 points down, and awakeFromNib fills them by index in this caption order.
    values_ = addFieldRows(*this, {"年龄", "身高", "地区", "月收入", "学历"}, 3);
    setBackgroundColor(Qt::transparent);
}

platform::Label* UserDetails2RequirementCell::valueLabel(int index) const {
    return index >= 0 && index < int(values_.size()) ? values_[size_t(index)].get() : nullptr;
}

// Rows 0 and 1 show the age and height bounds through the %1-%2 pattern; rows 2 to 4 take
// province, income and education as stored. The indices are unchecked and rely on the five rows
// built in the constructor.
void UserDetails2RequirementCell::awakeFromNib() {
    const QString dash = QStringLiteral("%1-%2");
    values_[0]->setText(dash.arg(user_.re_min_age, user_.re_max_age));
    values_[1]->setText(dash.arg(user_.re_min_height, user_.re_max_height));
    values_[2]->setText(user_.re_province);
    values_[3]->setText(user_.re_income);
    values_[4]->setText(user_.re_education);
}
