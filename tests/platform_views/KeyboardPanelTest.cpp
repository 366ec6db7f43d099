/*
 * Checks the on-screen keyboard's layout for four keyboard and return-key settings. For each one
 * it asks that every key's frame lies inside the panel, that no two keys overlap, and that keyAt
 * on a key's centre gives back that very key. It also checks that the number of character keys and
 * the return key's title match the table.
 */
#include <gtest/gtest.h>

#include "Platform/Input/KeyboardPanel.h"

using namespace platform;

TEST(KeyboardPanelTest, KeysLieInsideThePanelWithoutOverlapAndAreFoundByTheirCentres) {
    struct Case {
        const char* name;
        KeyboardType type;
        ReturnKeyType returnKey;
        double height;
        int characters;  // keys that type a character
        QString returnTitle;
    };
    const Case cases[] = {
        {"pinyin keyboard", KeyboardType::Default, ReturnKeyType::Done, 252, 26,
         QStringLiteral("完成")},
        {"send key", KeyboardType::Default, ReturnKeyType::Send, 252, 26, QStringLiteral("发送")},
        {"number pad", KeyboardType::NumberPad, ReturnKeyType::Default, 216, 10, QString()},
        {"phone pad", KeyboardType::PhonePad, ReturnKeyType::Default, 216, 11, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel sits at the bottom of a 320 × 568 screen, so the 252-point pinyin keyboard
        // starts at y = 316 and the 216-point pads start at y = 352.
        const QRectF frame(0, 568 - c.height, 320, c.height);
        const KeyboardPanel panel(c.type, c.returnKey, frame);
        int characters = 0;
        QString returnTitle;
        const auto& keys = panel.keys();
        for (size_t i = 0; i < keys.size(); ++i) {
            const auto& key = keys[i];
            EXPECT_TRUE(frame.contains(key.frame)) << key.title.toStdString();
            // Starting j after i compares each pair once, so n keys take n(n−1)/2 checks.
            for (size_t j = i + 1; j < keys.size(); ++j) {
                EXPECT_FALSE(key.frame.intersects(keys[j].frame))
                    << key.title.toStdString() << " " << keys[j].title.toStdString();
            }
            // This compares addresses, so keyAt must return a pointer into the vector that keys()
            // exposes, not a pointer to a copy of the key.
            ASSERT_EQ(panel.keyAt(key.frame.center()), &key);
            characters += key.kind == KeyboardPanel::Key::Kind::Character ? 1 : 0;
            if (key.kind == KeyboardPanel::Key::Kind::Return) {
                returnTitle = key.title;
            }
        }
        EXPECT_EQ(characters, c.characters);
        EXPECT_EQ(returnTitle, c.returnTitle);
    }
}
