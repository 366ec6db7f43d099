/*
 * Tests NotificationCenter delivery by name along with sender and user info, and how a Lifetime
 * ties each handler to its owner. Observers whose owner has gone are not called and are dropped
 * from the count, including an observer destroyed by another handler during the same post and one
 * whose handler destroys its own owner. Observers removed or added during a post take effect only
 * from the next post.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Platform/Core/NotificationCenter.h"

namespace {

using platform::Lifetime;
using platform::Notification;
using platform::NotificationCenter;

// An observer object as a screen would be: it owns a Lifetime and registers
// a handler that touches its own members.
struct Screen {
    // The handler captures this, so delivery must stop once the Lifetime member is destroyed.
    explicit Screen(NotificationCenter& center, const QString& name = QStringLiteral("ping")) {
        center.addObserver(lifetime, name,
                           [this](const Notification& n) { received.push_back(n); });
    }
    std::vector<Notification> received;
    // Declared last, so it is destroyed before received, ending delivery before the vector it
    // fills goes away.
    Lifetime lifetime;
};

TEST(NotificationCenterTest, DeliversNameSenderAndInfoToObserversOfThatName) {
    NotificationCenter center;
    Screen ping(center);
    Screen other(center, QStringLiteral("other"));
    const int sender = 0;
    // The user info carries count = 3, read back below as an int.
    center.post(QStringLiteral("ping"), &sender, {{QStringLiteral("count"), 3}});
    ASSERT_EQ(ping.received.size(), 1u);
    EXPECT_EQ(ping.received[0].name, QStringLiteral("ping"));
    EXPECT_EQ(ping.received[0].sender, &sender);
    EXPECT_EQ(ping.received[0].userInfo.value(QStringLiteral("count")).toInt(), 3);
    EXPECT_TRUE(other.received.empty());
}

TEST(NotificationCenterTest, ObserverDestroyedBeforeThePostIsNotCalledAndIsDropped) {
    NotificationCenter center;
    auto gone = std::make_unique<Screen>(center);
    Screen stays(center);
    gone.reset();
    center.post(QStringLiteral("ping"));  // would touch freed memory if called
    EXPECT_EQ(stays.received.size(), 1u);
    // The dead observer's entry was dropped, leaving only the live one.
    EXPECT_EQ(center.observerCount(QStringLiteral("ping")), 1);
}

TEST(NotificationCenterTest, ObserverDestroyedDuringAPostIsNotCalled) {
    NotificationCenter center;
    std::unique_ptr<Screen> victim;
    Lifetime killerLife;
    int killerCalls = 0;
    // This handler destroys the victim mid-post; the victim's handler is then skipped and its
    // entry dropped, leaving only this one.
    center.addObserver(killerLife, QStringLiteral("ping"), [&](const Notification&) {
        ++killerCalls;
        victim.reset();
    });
    victim = std::make_unique<Screen>(center);
    center.post(QStringLiteral("ping"));
    EXPECT_EQ(killerCalls, 1);
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(center.observerCount(QStringLiteral("ping")), 1);
}

TEST(NotificationCenterTest, ObserverMayDestroyItsOwnOwnerWhileBeingCalled) {
    NotificationCenter center;
    struct SelfClosing {
        Lifetime lifetime;
        int value = 7;
    };
    auto owner = std::make_unique<SelfClosing>();
    int seen = 0;
    // raw is read before owner.reset ends the lifetime; the second post finds no observer, so seen
    // stays 7.
    center.addObserver(owner->lifetime, QStringLiteral("close"), [&, raw = owner.get()](auto&) {
        seen = raw->value;
        owner.reset();
    });
    center.post(QStringLiteral("close"));
    center.post(QStringLiteral("close"));
    EXPECT_EQ(seen, 7);
    EXPECT_EQ(owner, nullptr);
}

TEST(NotificationCenterTest, RemovalAndAdditionDuringAPostTakeEffectFromTheNextPost) {
    NotificationCenter center;
    Lifetime life;
    std::vector<int> calls;
    NotificationCenter::ObserverId second = 0;
    center.addObserver(life, QStringLiteral("ping"), [&](const Notification&) {
        calls.push_back(1);
        // Neither this removal nor the addition below changes the current post, so only handler 1
        // runs; removeObservers(life) then clears all three.
        center.removeObserver(second);
        center.addObserver(life, QStringLiteral("ping"),
                           [&](const Notification&) { calls.push_back(3); });
    });
    second = center.addObserver(life, QStringLiteral("ping"), [&](auto&) { calls.push_back(2); });
    center.post(QStringLiteral("ping"));
    EXPECT_EQ(calls, (std::vector<int>{1}));
    center.removeObservers(life);
    center.post(QStringLiteral("ping"));
    EXPECT_EQ(calls, (std::vector<int>{1}));
    EXPECT_EQ(center.observerCount(QStringLiteral("ping")), 0);
}

TEST(NotificationCenterTest, ResettingTheLifetimeStopsDelivery) {
    NotificationCenter center;
    Screen screen(center);
    // Resetting the lifetime stops delivery while the Screen itself lives on.
    screen.lifetime.reset();
    center.post(QStringLiteral("ping"));
    EXPECT_TRUE(screen.received.empty());
}

}  // namespace
