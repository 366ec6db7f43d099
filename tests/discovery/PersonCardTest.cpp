// The person of a swipe card and the card's strip.
#include "DiscoveryFixture.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "ViewControllers/Discovery/ChoosePersonView.h"
#include "ViewControllers/Discovery/ImageLabelView.h"
#include "ViewControllers/Discovery/Person.h"

namespace {

// Fills every field that initWithName and the card strip read.
ModeSearchItem member() {
    ModeSearchItem item;
    item.uid = QStringLiteral("31415");
    item.nickname = QStringLiteral("nick");
    item.age = 25;
    item.province = QStringLiteral("上海");
    item.distance = QStringLiteral("3.2km");
    item.big_avatar = QStringLiteral("http://127.0.0.1:1/big.png");
    return item;
}

TEST(PersonCardTest, aPersonCarriesTheMembersFieldsUnderItsOwnNames) {
    const ModeSearchItem m = member();
    // initWithName keeps uid, province and distance in fields named for shared friends, shared
    // interests and photo count. The whole item is kept in data.
    const Person person =
        Person::initWithName(m.nickname, m.big_avatar, m.age, m.uid, m.province, m.distance, m);
    EXPECT_EQ(person.name, QStringLiteral("nick"));
    EXPECT_EQ(person.image, m.big_avatar);
    EXPECT_EQ(person.age, 25);
    EXPECT_EQ(person.numberOfSharedFriends, QStringLiteral("31415"));
    EXPECT_EQ(person.numberOfSharedInterests, QStringLiteral("上海"));
    EXPECT_EQ(person.numberOfPhotos, QStringLiteral("3.2km"));
    EXPECT_EQ(person.data.uid, m.uid);
}

TEST(PersonCardTest, aNameHoldingPercentMarkersIsShownAsTyped) {
    // The label text is the name, three spaces, the age and a suffix. Percent markers in the name
    // must come through unchanged; for example, "%1%2" is not filled in with other values.
    const std::pair<QString, QString> cases[] = {
        {"小雨%2", "小雨%2   25岁"},
        {"%1%2", "%1%2   25岁"},
        {"百分%", "百分%   25岁"},
    };
    for (const auto& [name, shown] : cases) {
        SCOPED_TRACE(name.toStdString());
        ModeSearchItem m = member();
        m.nickname = name;
        const Person person =
            Person::initWithName(m.nickname, QString(), m.age, m.uid, m.province, m.distance, m);
        auto card = platform::View::make<ChoosePersonView>(QRectF(16, 100, 288, 338), person,
                                                           platform::SwipeOptions());
        EXPECT_EQ(card->nameLabel()->text(), shown);
    }
}

TEST(PersonCardTest, theStripShowsNameAgeAndTheDistanceLineAtItsPlace) {
    const ModeSearchItem m = member();
    const Person person =
        Person::initWithName(m.nickname, QString(), m.age, m.uid, m.province, m.distance, m);
    auto card = platform::View::make<ChoosePersonView>(QRectF(16, 100, 288, 338), person,
                                                       platform::SwipeOptions());
    EXPECT_EQ(card->nameLabel()->text(), QStringLiteral("nick   25岁"));
    // For a 288 by 338 card, the strip is the bottom 40 points (338 - 40 = 298), and the name
    // label sits 8 points in and is 244 wide.
    EXPECT_EQ(card->nameLabel()->frame(), QRectF(8, 2, 244, 35));
    EXPECT_EQ(card->informationView()->frame(), QRectF(0, 298, 288, 40));
    ImageLabelView* line = card->cameraImageLabelView();
    EXPECT_EQ(line->frame(), QRectF(201, -21, 42, 40));
    // The distance text carries four leading spaces before the value.
    EXPECT_EQ(line->label()->text(), QStringLiteral("    3.2km"));
    // Within the strip: the icon from 12 to 28 points, the text from 10 to 28.
    const QRectF icon =
        line->imageView()->convertRectTo(line->imageView()->bounds(), card->informationView());
    const QRectF text =
        line->label()->convertRectTo(line->label()->bounds(), card->informationView());
    EXPECT_EQ(icon.top(), 12);
    EXPECT_EQ(icon.bottom(), 28);
    EXPECT_EQ(text.top(), 10);
    EXPECT_EQ(text.bottom(), 28);
    // The line keeps its distance to the right edge when the card widens.
    card->setFrame(QRectF(16, 100, 320, 338));
    EXPECT_EQ(line->frame().x(), 233);
}

}  // namespace
