// The tab frame with its notice banner over the first tab, and with the
// bottom notice card of the demo notices.
#include "Shots.h"

#include <QThread>

#include "App/AppManager.h"
#include "App/MainTabBarController.h"
#include "App/NotifyManager.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Util/NewestLoad.h"

using namespace platform;

namespace {

std::shared_ptr<ModeNotifiesItem> topNotice(int type, const char* notifyNo, const char* desc) {
    auto notice = std::make_shared<ModeNotifiesItem>();
    notice->type = type;
    notice->notify_no = QLatin1String(notifyNo);
    notice->uid = QStringLiteral("10002");
    notice->desc = QString::fromUtf8(desc);
    return notice;
}

// The main storyboard's tab frame as the window's root.
MainTabBarController* showFrame(ScreenDriver& driver) {
    auto frame = StoryboardRegistry::shared().instantiateInitial(QStringLiteral("YFMain")).value;
    driver.setRoot(frame);
    return dynamic_cast<MainTabBarController*>(frame.get());
}

// Fetches the demo notices and queues their question card at the bottom,
// whether or not this machine's store has seen it before. Waits a few
// seconds at most.
bool queueDemoCard(ScreenDriver& driver) {
    NotifyManager::share().reset();
    bool answered = false;
    Parameters parameters;
    // The tool's own read of the notices, beside the poller's.
    NewestLoad<held::Notices> reads;
    HttpClientUtil::getNotifies(
        reads.start(), parameters,
        [&answered](std::optional<ModeNotifies> answer, std::optional<ApiError>) {
            answered = true;
            if (!answer) {
                return;
            }
            for (const ModeNotifiesItem& item : answer->message_groups) {
                if (item.type == 2) {
                    NotifyManager::share().getArrayBottomMessages().append(
                        std::make_shared<ModeNotifiesItem>(item));
                }
            }
        });
    for (int i = 0; i < 200 && !answered; ++i) {
        driver.advance(0.02);
        QThread::msleep(10);
    }
    return NotifyManager::share().getBottomNotifiesCount() > 0;
}

const ShotRegistrar kFrameShots{{
    {QStringLiteral("frame-banner"),
     [](ScreenDriver& driver) {
         NotifyManager::share().reset();
         NotifyManager::share().getArrayTopMessages()
             << topNotice(3, "d1", "<font color=\"#DF214F\">小雨</font> 刚刚看过你的资料")
             << topNotice(4, "d2", "<font color=\"#DF214F\">晓晴</font> 向你打了招呼")
             << topNotice(5, "d3", "<font color=\"#DF214F\">思思</font> 给你发来一条新消息");
         if (MainTabBarController* frame = showFrame(driver)) {
             frame->view();
             frame->topWebViewVisible(true);
         }
     }},
    {QStringLiteral("frame-notice-card"),
     [](ScreenDriver& driver) {
         // The card is queued once the frame is on screen: the first tab's
         // appearance closes any card shown before it.
         MainTabBarController* frame = showFrame(driver);
         if (frame != nullptr && queueDemoCard(driver)) {
             AppManager::share().setIsShowBottomView(true);
             frame->showNextBottomCard();
             AppManager::share().setIsShowBottomView(false);
         }
     }},
}};

}  // namespace
