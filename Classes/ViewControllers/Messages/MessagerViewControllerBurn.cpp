// The burn-after-reading picture viewer: a black overlay over the whole
// window that shows the picture while a finger holds it, counting 10 … 0,
// then deletes the message.
#include <utility>

#include "Platform/Core/BoundTo.h"
#include "Platform/Input/LongPressGestureRecognizer.h"
#include "Platform/Screens/AlertView.h"
#include "Platform/Screens/KeyWindow.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Session/BurnedPictures.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Messages/MessagerViewController.h"

using platform::View;

// Builds the viewer hidden: a black view the size of the screen holding the hold-to-view guide
// picture, a 30-point countdown label centred near the top, and the picture inset by a tenth of
// the screen on each side. A press held 0.2 seconds reports each of its states to longPressToDo.
void MessagerViewController::buildBurnViewer() {
    const QRectF screen = screenBounds();
    const double w = screen.width();
    const double h = screen.height();
    imageBurnView_ = View::make(QRectF(0, 0, w, h));
    imageBurnView_->setBackgroundColor(Qt::black);
    imageBurnView_->setHidden(true);
    longGestureView_ = View::make<platform::ImageView>(QRectF(0, 0, w, h));
    longGestureView_->setImage(platform::Image::named(QStringLiteral("longGesture.jpg")));
    imageBurnLab_ = View::make<platform::Label>(QRectF(w * 0.5 - 15, h * 0.1 - 32, 30, 30));
    imageBurnLab_->setTextColor(Qt::white);
    imageBurnLab_->setTextAlignment(platform::TextAlignment::Center);
    imageBurn_ = View::make<WebImageView>(QRectF(w * 0.1, h * 0.1, w * 0.8, h * 0.8));
    imageBurn_->setContentMode(platform::ContentMode::ScaleAspectFill);
    imageBurn_->setClipsToBounds(true);
    imageBurn_->setHidden(true);
    imageBurnView_->addSubview(longGestureView_);
    imageBurnView_->addSubview(imageBurnLab_);
    imageBurnView_->addSubview(imageBurn_);
    auto press = platform::LongPressGestureRecognizer::make(platform::boundTo(
        this, [this](platform::GestureRecognizer& g) { longPressToDo(g.state()); }));
    press->setMinimumPressDuration(0.2);
    imageBurnView_->addGestureRecognizer(press);
}

void MessagerViewController::ontapImage_burn(const MessageRecord& message) {
    // Kept by its id: a page arriving while it shows replaces the records.
    burnChatId_ = message->type() == MessageContentType::ImageBurn && message->hasChatId()
                      ? message->chat_id
                      : QString();
    burnClosing_ = false;
    imageBurnLab_->setHidden(true);
    // Starts at 11 so that the first tick of a press shows 10.
    longGestureTime_ = kBurnCount;
    longGestureView_->setHidden(false);
    // Held in memory only: neither the image cache nor its folder keeps it.
    ImageLoader::Options uncached;
    uncached.useCache = false;
    // Blanks the last burn picture so it does not show while the new one loads.
    imageBurn_->setImage(platform::Image());
    imageBurn_->setImageWithURL(message->content, platform::Image(), uncached);
    // Without a key window the overlay is never added to a window, though it is still unhidden and
    // faded in.
    if (platform::KeyWindow* window = platform::KeyWindow::current()) {
        window->overlayView().addSubview(imageBurnView_);
    }
    imageBurnView_->setHidden(false);
    imageBurnView_->setAlpha(0);
    View::animate(kFadeDuration, [this] { imageBurnView_->setAlpha(1); });
}

void MessagerViewController::longPressToDo(platform::GestureRecognizer::State state) {
    using State = platform::GestureRecognizer::State;
    if (burnClosing_) {
        return;  // the rest of a press that closed the viewer
    }
    imageBurnLab_->setHidden(false);
    // Offline, the viewer closes at once; the fade-out still runs deleteImage_burn, so the row is
    // removed and the deletion is sent.
    if (!Show::shareShow().isConnectionAvailable()) {
        View::make<platform::AlertView>(QStringLiteral("友情提示"),
                                        QStringLiteral("    网络已断开！"), nullptr,
                                        QStringLiteral("YES"))
            ->show();
        fadeOut();
        return;
    }
    // Only the first state of a press starts the clock. The immediate tick shows 10, then one tick
    // a second follows; the tick that reaches 0 comes ten seconds later and closes the viewer.
    if (state == State::Began) {
        if (longTimer_) {
            longTimer_->invalidate();  // one live countdown per press
        }
        longTimer_ = scheduleTimer(1.0, true, [this](platform::Timer&) { longOntimer(); });
        longOntimer();
    }
    longGestureView_->setHidden(true);
    imageBurn_->setHidden(false);
    // Letting go with time left closes the viewer. At 0, longOntimer has already closed it.
    if ((state == State::Ended || state == State::Cancelled) && longGestureTime_ >= 1) {
        fadeOut();
    }
}

void MessagerViewController::longOntimer() {
    --longGestureTime_;
    imageBurnLab_->setText(QString::number(longGestureTime_));
    // The viewer closes on this tick only if a press has started the clock.
    if (longGestureTime_ < 1) {
        fadeOut();
    }
}

void MessagerViewController::fadeOut() {
    // The timer is stopped before the check below, so a countdown stops even when the viewer is
    // already hidden or closing.
    if (longTimer_) {
        longTimer_->invalidate();
        longTimer_.reset();
    }
    // Only one fade-out per opening: burnClosing_ also makes longPressToDo ignore the rest of the
    // press.
    if (imageBurnView_->isHidden() || burnClosing_) {
        return;
    }
    burnClosing_ = true;
    View::animate(
        kFadeDuration, [this] { imageBurnView_->setAlpha(0); },
        platform::boundTo(this, [this](bool) {
            // After the fade the overlay leaves the window, and only then is the message deleted.
            imageBurnView_->setHidden(true);
            imageBurn_->setHidden(true);
            imageBurnView_->removeFromSuperview();
            deleteImage_burn();
        }));
}

void MessagerViewController::deleteImage_burn() {
    // Taking the id clears it, so a second call for the same opening deletes nothing.
    const QString chatId = std::exchange(burnChatId_, QString());
    if (chatId.isEmpty()) {
        return;
    }
    // Seen is seen: the row goes at once, and the picture with the viewer;
    // a deletion the server does not take is sent again with a later page.
    imageBurn_->setImage(platform::Image());
    QList<MessageRecord> shown;
    // Every burn-picture row with that chat_id goes, not only the one that was tapped.
    for (const MessageRecord& row : rows_) {
        if (row->type() == MessageContentType::ImageBurn && row->chat_id == chatId) {
            shown.append(row);
        }
    }
    removeMessages(shown);
    // The write ticket orders this deletion with the page loads. Once the server accepts it,
    // deletionAnswered removes the message from pages asked before it.
    const auto write = pages_.write();
    BurnedPictures::shared().seen(chatId, partner_.uid, write,
                                  platform::boundTo(this, [this, write, chatId](bool accepted) {
                                      deletionAnswered(write, chatId, accepted);
                                  }));
}
