// The interface kit's hint card and drop-down banner over a screen.
#include "Shots.h"

#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/HintView/TBHintView.h"
#include "UIExtensions/LeafNotification/LeafNotification.h"

using namespace platform;

namespace {

// A light grey backdrop. screenWithBar sets the title again.
std::shared_ptr<ViewController> titled(const QString& title) {
    auto screen = std::make_shared<ViewController>();
    screen->setTitle(title);
    screen->view()->setBackgroundColor(QColor(245, 245, 245));
    return screen;
}

// Sets the title and wraps the screen in a navigation controller with a tinted bar and a white
// title.
std::shared_ptr<NavigationController> screenWithBar(const QString& title,
                                                    std::shared_ptr<ViewController> screen) {
    screen->setTitle(title);
    auto nav = std::make_shared<NavigationController>(screen);
    nav->navigationBar().setBarTintColor(QColor(223, 33, 79));
    nav->navigationBar().setTitleColor(Qt::white);
    return nav;
}

// Two pages of text. The page count is the list size, and textForPage indexes with the page cast
// to int, so the valid pages are 0 and 1.
struct HintPages : TBHintViewDataSource {
    QStringList texts{
        QStringLiteral("小雨回答了你的问题：周末你更喜欢宅在家里，还是约上朋友出去玩？"),
        QStringLiteral("阿杰看过你的资料，快去打个招呼吧")};
    qint64 numberOfPagesInHintView(TBHintView&) override { return texts.size(); }
    std::optional<QString> textForPage(quint64 page, TBHintView&) override {
        return texts[int(page)];
    }
};

// A function-local static, so the pointer given to setDataSource still points at live data after
// the shot's lambda returns.
HintPages& hintPages() {
    static HintPages pages;
    return pages;
}

const ShotRegistrar kShots{{
    {QStringLiteral("kit-hint-card"),
     [](ScreenDriver& d) {
         auto screen = titled(QStringLiteral("缘分"));
         d.setRoot(screenWithBar(QStringLiteral("缘分"), screen));
         const QSize size = DeviceInfo::screenSize();
         // The card covers the full screen size and is added to the root controller's view, so it
         // lies over the navigation bar too.
         auto card = View::make<TBHintView>(QRectF(0, 0, size.width(), size.height()));
         card->setDataSource(&hintPages());
         card->setTextColor(Qt::white);
         d.keyWindow().rootViewController()->view()->addSubview(card);
         // show() comes after the data source is set, so the pages can be read.
         card->show();
     }},
    {QStringLiteral("kit-leaf-banner"),
     [](ScreenDriver& d) {
         auto screen = titled(QStringLiteral("资料"));
         d.setRoot(screenWithBar(QStringLiteral("资料"), screen));
         // Laid out as it shows, held still for the picture (it leaves by
         // itself after a second when shown with its animation).
         auto banner = LeafNotification::initWithController(screen, QStringLiteral("资料保存成功"));
         // The banner is placed in the screen's view and never shown with its animation, so it
         // stays where it is put.
         screen->view()->addSubview(banner);
         banner->setType(LeafNotification::Success);
         // Only the top edge moves, to y 110; the x position and size stay as initWithController
         // set them.
         QRectF shown = banner->frame();
         shown.moveTop(110);
         banner->setFrame(shown);
     }},
}};

}  // namespace
