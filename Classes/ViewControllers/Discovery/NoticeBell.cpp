/*
 * Builds a navigation-bar bell that animates when a notification arrives, together with a hidden
 * drop-down list of top notices that a tap shows or hides. The constructor adds the list to the
 * owner's view, subscribes ring and stop to two notifications under lifetime_, and wraps the bell
 * image in a bar item. ring refreshes the list from the notify manager's shared array and may play
 * a sound. toggle flips the list and broadcasts the stop notification. playSound makes a new audio
 * player each time it plays.
 */
#include "ViewControllers/Discovery/NoticeBell.h"

#include "App/NotifyManager.h"
#include "App/TopView.h"
#include "Core/Log.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/BarButtonItem.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Services/AudioPlayer.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/TableView.h"

using namespace platform;

NoticeBell::NoticeBell(ViewController& owner, Options options) : owner_(owner), options_(options) {
    topView_ = View::make<TopView>(ViewController::screenBounds(), options_.underNavigationBar);
    topView_->setCurrentNavController(owner_.navigationController());
    topView_->setHidden(true);
    owner_.view()->addSubview(topView_);

    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(lifetime_, QString::fromLatin1(NotifyManager::kTopViewAnimation),
                       [this](const Notification&) { ring(); });
    center.addObserver(lifetime_, QString::fromLatin1(kStopNotification),
                       [this](const Notification&) { stop(); });

    bell_ = View::make<ImageView>(QRectF(0, 0, kBellWidth, kBellHeight));
    bell_->setImage(Image::named(QStringLiteral("lingdang")));
    bell_->setContentMode(ContentMode::ScaleAspectFit);
    QList<Image> frames;
    // The frame images use a 1-based numeric suffix, kFrames of them, after the plain image set
    // just above.
    for (int i = 1; i <= kFrames; ++i) {
        frames.append(Image::named(QStringLiteral("lingdang%1").arg(i)));
    }
    bell_->setAnimationImages(frames);
    bell_->setAnimationDuration(1.0);
    bell_->setAnimationRepeatCount(0);
    bell_->setUserInteractionEnabled(true);
    Accessibility::setIdentifier(*bell_, QStringLiteral("notice.bell"));
    bell_->addGestureRecognizer(
        TapGestureRecognizer::make(boundTo(this, [this](GestureRecognizer&) { toggle(); })));
    barItem_ = BarButtonItem::withCustomView(bell_);
}

NoticeBell::~NoticeBell() {
    // Stops any sound still playing when the screen drops the bell.
    if (player_) {
        player_->stop();
    }
}

bool NoticeBell::isRinging() const {
    return bell_->isAnimating();
}

bool NoticeBell::isListHidden() const {
    return topView_->isHidden();
}

void NoticeBell::ring() {
    bell_->startAnimating();
    NotifyManager::Notices& notices = NotifyManager::share().getTopNotifiesArray();
    // Removes from the front and keeps the last 20: with 23 notices, indexes 0 to 2 are removed.
    if (notices.size() > kMaxTopNotices) {
        notices.remove(0, notices.size() - kMaxTopNotices);
    }
    topView_->set_tableViewData(notices);
    topView_->tableView()->reloadData();
    if (options_.playsSound) {
        ++playTime_;
        // From the starting count of 5, the first ringing makes it 6 and plays; the next sound
        // comes at 12.
        if (playTime_ % kSoundEvery == 0) {
            playSound();
        }
    }
}

void NoticeBell::stop() {
    bell_->stopAnimating();
    if (player_) {
        player_->stop();
    }
}

void NoticeBell::toggle() {
    if (options_.bringListToFront) {
        owner_.view()->bringSubviewToFront(topView_.get());
    }
    if (NotifyManager::share().getTopNotifiesArray().isEmpty() && !listTapAdded_) {
        listTapAdded_ = true;
        topView_->addGestureRecognizer(
            TapGestureRecognizer::make(boundTo(this, [this](GestureRecognizer&) { hideList(); })));
    }
    bell_->stopAnimating();
    // This broadcast also reaches this bell's own stop observer, so its sound ends along with the
    // other bells' animations.
    NotificationCenter::defaultCenter().post(QString::fromLatin1(kStopNotification));
    topView_->tableView()->reloadData();
    topView_->setHidden(!topView_->isHidden());
}

void NoticeBell::hideList() {
    topView_->setHidden(true);
}

void NoticeBell::reloadList() {
    // The list keeps its earlier navigation controller when the screen has none at the moment.
    if (NavigationController* navigation = owner_.navigationController()) {
        topView_->setCurrentNavController(navigation);
    }
    topView_->tableView()->reloadData();
}

void NoticeBell::playSound() {
    const QString path =
        Bundle::pathForResource(QStringLiteral("notify_sound"), QStringLiteral("mp3"));
    if (path.isEmpty()) {
        qCWarning(lcUi) << "notice bell: the bundle has no notice sound";
        return;
    }
    // The earlier player is stopped before it is replaced, so a new ringing restarts the sound
    // instead of layering a second one over it.
    if (player_) {
        player_->stop();
    }
    player_ = AudioPlayer::make();
    if (!player_->prepare(path)) {
        qCWarning(lcUi) << "notice bell: the notice sound cannot be played";
        // Dropping the failed player leaves player_ empty, which stop() and the destructor check
        // for.
        player_.reset();
        return;
    }
    player_->play(1.0, {});
}
