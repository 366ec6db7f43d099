#pragma once

#include <concepts>
#include <memory>
#include <utility>

#include "Platform/Core/MainQueue.h"

namespace platform {

// boundTo(owner, f) wraps a callable so that it runs only while its owner is
// there; once the owner is gone the call is dropped (or, with a third
// argument, orElse() runs instead). The owner is read when the binding is
// made:
//   - an owner with a lifetime() (a screen, or any object holding a
//     Lifetime) binds to that lifetime: the call is dropped once the owner is
//     destroyed or resets its lifetime (a screen's tearDown());
//   - otherwise an owner held by a std::shared_ptr (a view) binds to that
//     ownership: the call is dropped once the last owning pointer is let go.
//     A view that no shared pointer holds counts as gone.
// A null owner binds to nothing: the call always runs. That suits calls whose
// owner is optional.
//
// Main thread only, like the owners it watches. The wrapper returns nothing
// and may be stored in any std::function<void(Args...)> the callable fits.

template <typename Owner>
concept LifetimeOwner = requires(const Owner& owner) {
    { owner.lifetime() } -> std::convertible_to<const Lifetime&>;
};

template <typename Owner>
concept SharedOwner = requires(const Owner& owner) {
    {owner.weak_from_this()};
};

// The token that expires with `owner`.
template <typename Owner>
requires LifetimeOwner<Owner> || SharedOwner<Owner> std::weak_ptr<const void> ownerToken(
    const Owner& owner) {
    if constexpr (LifetimeOwner<Owner>) {
        return static_cast<const Lifetime&>(owner.lifetime()).token();
    } else {
        return owner.weak_from_this();
    }
}

template <typename Owner, typename F, typename OrElse>
requires LifetimeOwner<Owner> || SharedOwner<Owner>
auto boundTo(const Owner* owner, F&& f, OrElse&& orElse) {
    const bool bound = owner != nullptr;
    std::weak_ptr<const void> token = bound ? ownerToken(*owner) : std::weak_ptr<const void>();
    return [bound, token = std::move(token), f = std::forward<F>(f),
            orElse = std::forward<OrElse>(orElse)](auto&&... args) mutable {
        if (bound && token.expired()) {
            orElse();
            return;
        }
        f(std::forward<decltype(args)>(args)...);
    };
}

template <typename Owner, typename F>
requires LifetimeOwner<Owner> || SharedOwner<Owner>
auto boundTo(const Owner* owner, F&& f) {
    return boundTo(owner, std::forward<F>(f), [] {});
}

}  // namespace platform
