/*
 * Shows the agreement page in a web view that fills the screen, with the navigation bar brought
 * back. The address joins the configured web base URL with the agreement path and adds the product
 * code as the `code` query item, which QUrlQuery encodes.
 */
#include "ViewControllers/Account/ProtocolForUser.h"

#include <QUrl>
#include <QUrlQuery>

#include "Core/AppConfig.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/WebView.h"

void ProtocolForUser::registerClass() {
    platform::StoryboardRegistry::shared().registerScreenClass(
        QStringLiteral("ProtocolForUser"), [] { return std::make_shared<ProtocolForUser>(); });
}

QString ProtocolForUser::address() {
    QUrl url(AppConfig::instance().webBaseUrl() + QStringLiteral("/m/users/agreement"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("code"), AppConfig::instance().productCode());
    url.setQuery(query);
    return url.toString();
}

void ProtocolForUser::viewDidLoad() {
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(false, true);
    }
    setTitle(QStringLiteral("使用协议及隐私政策"));
    auto web = platform::View::make<platform::WebView>(view()->bounds());
    // The flexible width and height keep the web view covering the root view whenever its bounds
    // change.
    web->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
    view()->addSubview(web);
    web->loadRequest(QUrl(address()));
}
