// The router's web pages: the in-app browser presented in a navigation
// controller of its own.
#include "App/AppManager.h"

#include <QUrl>

#include "Core/AppConfig.h"
#include "Core/Log.h"
#include "Network/Util.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/WebBrowserViewController.h"
#include "Session/UsersManager.h"

using platform::PlatformError;
using platform::WebBrowserViewController;

namespace {

bool isWebScheme(const QUrl& url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// None for a web address (http or https, with a host); else the error that
// refuses it.
std::optional<PlatformError> refusal(const QUrl& url) {
    // All three checks must pass. "mailto:x" fails the scheme check, and "https:path" has the
    // scheme but an empty host, so both are refused.
    if (url.isValid() && isWebScheme(url) && !url.host().isEmpty()) {
        return std::nullopt;
    }
    // Only the address without its query is written to the log.
    qCWarning(lcApp).noquote() << "router: not a web address, not opened:"
                               << url.toDisplayString(QUrl::RemoveQuery);
    return PlatformError::make(PlatformError::Kind::InvalidArgument,
                               QStringLiteral("not a web address"));
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    // A missing port counts as the scheme's default, so an https page with no port matches an API
    // base written with :443. Hosts match regardless of letter case, but schemes must match
    // exactly.
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == QLatin1String("https") ? 443 : 80) ==
               b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

void present(platform::ViewController* screen, std::shared_ptr<WebBrowserViewController> browser) {
    // With no screen to present from, the browser is made and nothing is shown, yet the transfer
    // still answers no error.
    if (screen) {
        screen->presentViewController(std::make_shared<platform::NavigationController>(browser),
                                      true);
    }
}

}  // namespace

AppManager::Result AppManager::transferWWW(ViewController* screen, const QString& address) {
    const QUrl url(address);
    // A refused address answers its error before any browser is made.
    if (auto refused = refusal(url)) {
        return refused;
    }
    present(screen, std::make_shared<WebBrowserViewController>(url));
    return std::nullopt;
}

AppManager::LinkDecision AppManager::decideProductLink(const QString& link,
                                                       const QString& pageAddress) {
    if (link.startsWith(QLatin1String("yf://"))) {
        const QUrl api(AppConfig::instance().apiBaseUrl());
        const QUrl page(pageAddress);
        return page.isValid() && isWebScheme(page) && sameOrigin(page, api) ? LinkDecision::Route
                                                                            : LinkDecision::Refuse;
    }
    const QUrl url(link);
    // Other links load when they are http or https; unlike refusal, no host is required here.
    return url.isValid() && isWebScheme(url) ? LinkDecision::Load : LinkDecision::Refuse;
}

void AppManager::routeLink(ViewController* screen, const QString& link) const {
    if (!screen) {
        return;
    }
    if (!linkRouter_) {
        qCCritical(lcApp) << "router: no in-app link router for a yf:// link";
        return;
    }
    linkRouter_(*screen, link);
}

AppManager::Result AppManager::transferProductsWeb(ViewController* screen, const QString& address) {
    const QUrl url(address);
    if (auto refused = refusal(url)) {
        return refused;
    }
    auto browser = std::make_shared<WebBrowserViewController>(url);
    Util::setWebViewNoBounces(browser->webView());
    browser->setShowsPageShadows(false);
    // The browser owns this handler, so the handler holds the browser and the presenting screen
    // only weakly. A strong capture of the browser would keep it alive through its own handler.
    std::weak_ptr<WebBrowserViewController> page = browser;
    std::weak_ptr<ViewController> presenter =
        screen ? screen->self() : std::shared_ptr<ViewController>();
    browser->setLinkHandler(
        [this, page, presenter](const platform::WebRequest& request, platform::WebNavigationType) {
            auto browser = page.lock();
            const QString pageAddress = browser ? browser->webView().address() : QString();
            switch (decideProductLink(request.address, pageAddress)) {
                case LinkDecision::Load:
                    // true lets the web view load the link. Route and Refuse both return false, so
                    // a routed link never loads in the page itself.
                    return true;
                case LinkDecision::Route:
                    // A presenter that has gone becomes null here, and routeLink then drops the
                    // link.
                    routeLink(presenter.lock().get(), request.address);
                    return false;
                case LinkDecision::Refuse:
                    qCWarning(lcApp) << "router: a link of the product page was refused";
                    return false;
            }
            // Reached only for a value outside the enum; the link is then not loaded.
            return false;
        });
    present(screen, browser);
    return std::nullopt;
}

AppManager::Result AppManager::transferAvoidDisturb(ViewController* screen) {
    const QString sid = UsersManager::share().getSid();
    const QString address = AppConfig::instance().apiBaseUrl() +
                            QStringLiteral("/m/users/push_config/?payment_type=apple&sid=") +
                            QString::fromLatin1(QUrl::toPercentEncoding(sid));
    return transferProductsWeb(screen, address);
}
