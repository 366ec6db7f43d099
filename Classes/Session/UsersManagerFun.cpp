// The sign-up helpers of the session: the welcome recommendations for a
// screen, a sign-up bound to a screen and the upload of the sign-up avatar.
#include "Core/Log.h"
#include "Models/Discovery/ModeWelcomePk.h"
#include "Models/Profiles/ModeAvatar.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Screens/ViewController.h"
#include "Session/LocationManager.h"
#include "Session/SessionUi.h"
#include "Session/UsersManager.h"
#include "Store/SLStoreUtil.h"

namespace {

// A new overlay on the screen's view, the request's own; none without a
// screen.
std::shared_ptr<ProgressOverlay> overlayOn(platform::ViewController* screen) {
    // Without a screen there is no view to cover, so the caller gets a null overlay, which hide()
    // below skips.
    if (!screen) {
        return nullptr;
    }
    // Each request gets its own overlay, captured by its completion, so two requests on one screen
    // each hide only their own.
    return ProgressOverlay::showOn(screen->view().get(), true);
}

void hide(const std::shared_ptr<ProgressOverlay>& overlay) {
    // A null overlay, from a request made without a screen, is skipped; any other is hidden and
    // then taken off its view.
    if (overlay) {
        overlay->hide(true);
        overlay->removeFromView();
    }
}

// A completion that is dropped once the screen is gone (always run without
// a screen).
template <typename F>
auto boundToScreen(platform::ViewController* screen, F f) {
    // The token is weak: it expires when the screen's lifetime ends, and holding it does not keep
    // the screen alive.
    std::weak_ptr<void> token = screen ? screen->lifetime().token() : std::weak_ptr<void>();
    // bound tells "no screen given" apart from "screen given and since gone"; an empty weak_ptr
    // reports expired, so the token alone cannot tell the two apart.
    const bool bound = screen != nullptr;
    return [token, bound, f = std::move(f)](auto&&... args) mutable {
        // The completion runs when no screen was bound or the screen is still alive; once the
        // screen is gone the call is dropped, and so is its overlay hide.
        if (!bound || !token.expired()) {
            f(std::forward<decltype(args)>(args)...);
        }
    };
}

}  // namespace

// Shows an overlay, fetches the welcome recommendations with empty parameters and hands the
// callback only the answer's list.
void UsersManager::getWelcomePk(Read<held::WelcomeRecommendations> load, Screen* screen,
                                WelcomePkCallback callback) {
    auto overlay = overlayOn(screen);
    Parameters parameters;
    HttpClientUtil::getPk(
        load, parameters,
        boundToScreen(screen,
                      [overlay, callback = std::move(callback)](std::optional<ModeWelcomePk> answer,
                                                                std::optional<ApiError> error) {
                          hide(overlay);
                          if (callback) {
                              // An absent answer becomes nullopt and the error passes through as
                              // it is, so the callback can get both empty.
                              callback(answer ? std::optional(answer->list) : std::nullopt, error);
                          }
                      }));
}

// On success the returned user becomes the session owner and is stored, and then the follow-up
// steps run.
void UsersManager::userRegister(Parameters parameters, Screen* screen) {
    auto overlay = overlayOn(screen);
    HttpClientUtil::userRegister(
        parameters, boundToScreen(screen, [overlay, screen](std::optional<ModeUser> answer,
                                                            std::optional<ApiError> error) {
            hide(overlay);
            // A transport error shows a fixed notice; the error's message goes only to the log.
            if (error) {
                // The error's own text is for the log only.
                qCWarning(lcApp) << "sign-up failed:" << error->message;
                SessionUi::notify(screen, QStringLiteral("网络异常"));
                return;
            }
            // No answer and no error ends quietly, with nothing shown.
            if (!answer) {
                return;
            }
            // A negative error code in the answer is a refusal from the server, and its reason
            // text is shown.
            if (answer->error < 0) {
                SessionUi::notify(screen, answer->error_reason);
                return;
            }
            // The owner is set first, then stored as a user and as the signed-in user, then the
            // questions, the map and a welcome-recommendations request follow.
            UsersManager& manager = UsersManager::share();
            manager.setUserOwner(*answer);
            SLStoreUtil::createUser(*answer);
            SLStoreUtil::createLoginedUser(*answer);
            manager.setQuestionList(answer->questions);
            LocationManager::share().initMap();
            manager.getWelcomePk();
        }));
}

// Uploads the avatar held from sign-up; with no picture held there is nothing to send.
void UsersManager::uploadRegisterAratar() {
    if (imageUserAvatar_.isNull()) {
        return;
    }
    HttpClientUtil::uploadAvatar(
        imageUserAvatar_, [](std::optional<ModeAvatar> answer, std::optional<ApiError> error) {
            // Any failure, whether an error, no answer or a negative code, leaves imageUserAvatar_
            // held.
            if (error || !answer || answer->error < 0) {
                qCWarning(lcApp) << "sign-up avatar upload failed; the picture is kept:"
                                 << (error ? error->message : QString());
                return;
            }
            // Success clears the held picture, so a later call returns early at the null check.
            UsersManager::share().set_imageUserAvatar(QImage());
            qCInfo(lcApp) << QStringLiteral("setAvatarViewStatus %1").arg(answer->avatar_auth);
        });
}
