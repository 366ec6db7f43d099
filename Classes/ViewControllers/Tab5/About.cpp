#include "ViewControllers/Tab5/About.h"

#include <QUrl>

#include "App/AppManager.h"
#include "Core/AppConfig.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Services/UsageStatsSdk.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/WebView.h"

using platform::View;

void About::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<About>(); });
}

void About::loadView() {
    const QRectF bounds = screenBounds();
    const double width = bounds.width();
    auto root = View::make(bounds);
    root->setBackgroundColor(QColor(238, 238, 244));
    // Centred across the width: on a 320-wide screen the icon starts at x 130.
    appIconImage_ = View::make<platform::ImageView>(QRectF((width - 60) / 2, 110, 60, 60));
    root->addSubview(appIconImage_);
    // Every label spans the full width at 24 high with centred text. The helper captures root and
    // width by reference, so it is only good inside this method.
    const auto label = [&](double y, double size, const QColor& color) {
        auto made = View::make<platform::Label>(QRectF(0, y, width, 24));
        made->setFont(platform::Font::systemFont(size));
        made->setTextColor(color);
        made->setTextAlignment(platform::TextAlignment::Center);
        root->addSubview(made);
        return made;
    };
    lableAppName_ = label(180, 18, Qt::black);
    versionsLab_ = label(208, 13, QColor(0x80, 0x80, 0x80));
    // Placed from the bottom: on a 568-high screen the line sits at y 438.
    lableCompanyName_ = label(bounds.height() - 130, 11, QColor(0x99, 0x99, 0x99));
    lableCompanyName_->setText(QStringLiteral("Copyright © 2014-2026 %1 版权所有")
                                   .arg(AppConfig::instance().displayName()));
    setView(root);
}

void About::viewDidLoad() {
    setHidesBottomBarWhenPushed(true);
    // Must run after loadView, because the strip is added to view().
    startTheBackgroundJob();
    AppManager::share().setNavigationBarColorTranslucent(navigationController());
    setTitle(QStringLiteral("关于我们"));
    appIconImage_->setClipsToBounds(true);
    appIconImage_->setCornerRadius(8);
    appIconImage_->setImage(platform::Bundle::image(QStringLiteral("icon60")));
    versionsLab_->setText(QStringLiteral("版本号：%1").arg(AppConfig::instance().shortVersion()));
    lableAppName_->setText(QStringLiteral("Lumeno"));
}

QRectF About::advertisementFrame(const QSizeF& screen) {
    // A 480-high screen gets a 30-high strip at y 410, ending at 440. Every other height gets a
    // 50-high strip at y 480. The width is 320 either way.
    return screen.height() == 480 ? QRectF(0, 410, 320, 30) : QRectF(0, 480, 320, 50);
}

void About::startTheBackgroundJob() {
    QString address = platform::UsageStatsSdk::shared().advertisementPageUrl();
    // Spaces are removed before the empty check, so an address made only of spaces counts as none
    // and no web view is made.
    address.remove(QLatin1Char(' '));
    if (address.isEmpty()) {
        return;
    }
    advertisement_ = View::make<platform::WebView>(advertisementFrame(screenBounds().size()));
    advertisement_->setBackgroundColor(Qt::transparent);
    view()->addSubview(advertisement_);
    advertisement_->loadRequest(QUrl(address));
}
