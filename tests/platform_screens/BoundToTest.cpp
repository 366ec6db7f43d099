#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Platform/Core/BoundTo.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/View.h"

using namespace platform;

namespace {

// A plain object that binds its callbacks through a lifetime of its own.
struct Owner {
    const Lifetime& lifetime() const { return life; }
    Lifetime life;
};

}  // namespace

// A completion bound to a screen, a view or a plain object runs while its
// owner is there and is dropped (running orElse instead) once the owner is
// gone, however the owner goes.
TEST(BoundToTest, ACompletionRunsOnlyWhileItsOwnerIsThere) {
    struct Case {
        const char* name;
        // Makes the owner, binds `f`/`orElse` to it; the returned step ends it.
        std::function<std::function<void()>(std::function<void(int)>& bound,
                                            std::function<void(int)> f,
                                            std::function<void()> orElse)>
            bindThenEnd;
    } cases[] = {
        {"screen released",
         [](auto& bound, auto f, auto orElse) {
             auto screen = std::make_shared<ViewController>();
             bound = boundTo(screen.get(), std::move(f), std::move(orElse));
             return std::function<void()>([screen]() mutable { screen.reset(); });
         }},
        {"screen torn down while still held",
         [](auto& bound, auto f, auto orElse) {
             auto screen = std::make_shared<ViewController>();
             bound = boundTo(screen.get(), std::move(f), std::move(orElse));
             return std::function<void()>([screen] { screen->tearDown(); });
         }},
        {"view released",
         [](auto& bound, auto f, auto orElse) {
             auto view = std::make_shared<View>();
             bound = boundTo(view.get(), std::move(f), std::move(orElse));
             return std::function<void()>([view]() mutable { view.reset(); });
         }},
        {"object resets its lifetime",
         [](auto& bound, auto f, auto orElse) {
             auto owner = std::make_shared<Owner>();
             bound = boundTo(owner.get(), std::move(f), std::move(orElse));
             return std::function<void()>([owner] { owner->life.reset(); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int got = 0;
        int dropped = 0;
        std::function<void(int)> bound;
        std::function<void()> end = c.bindThenEnd(
            bound, [&got](int value) { got += value; }, [&dropped] { ++dropped; });
        bound(1);
        EXPECT_EQ(got, 1);
        EXPECT_EQ(dropped, 0);
        end();
        bound(10);
        EXPECT_EQ(got, 1);
        EXPECT_EQ(dropped, 1);
    }
}

// A view no shared pointer holds cannot tell when it goes: it counts as gone.
TEST(BoundToTest, AViewNoSharedPointerHoldsCountsAsGone) {
    View view;
    bool ran = false;
    auto bound = boundTo(&view, [&ran] { ran = true; });
    bound();
    EXPECT_FALSE(ran);
}

// Calls whose owner is optional pass a null owner: they always run.
TEST(BoundToTest, ANullOwnerBindsToNothing) {
    int ran = 0;
    const ViewController* noScreen = nullptr;
    const View* noView = nullptr;
    auto toScreen = boundTo(noScreen, [&ran](int value) { ran += value; });
    auto toView = boundTo(noView, [&ran](int value) { ran += value; });
    toScreen(1);
    toView(2);
    EXPECT_EQ(ran, 3);
}

// The wrapper fits the completions of the request road, which take their
// answer by value: a moved-only argument is passed through.
TEST(BoundToTest, ArgumentsArePassedThrough) {
    auto view = std::make_shared<View>();
    std::string got;
    std::function<void(std::unique_ptr<std::string>)> completion =
        boundTo(view.get(), [&got](std::unique_ptr<std::string> answer) { got = *answer; });
    completion(std::make_unique<std::string>("答案"));
    EXPECT_EQ(got, "答案");
}
