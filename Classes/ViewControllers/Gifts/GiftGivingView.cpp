/*
 * Plays a full-screen gift opening over a dark backdrop, with fireworks above it. awakeFromNib
 * runs setUp, which builds the views at frames chosen by device model and starts a chain of
 * animations. Each stage starts the next from its completion, the last one after a 2-second timer,
 * and finish removes the view and calls giftViewBlock_. Later stages hold the view only weakly, so
 * a view released midway ends the chain.
 */
#include "ViewControllers/Gifts/GiftGivingView.h"

#include <QRandomGenerator>

#include <numbers>

#include "App/AppManager.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/EmitterView.h"
#include "Platform/Views/ImageView.h"
#include "UIExtensions/ImageCache/WebImageView.h"

using platform::EmitterCell;
using platform::ImageView;
using platform::View;

namespace {

constexpr double kPi = std::numbers::pi;

// Rocket → burst → spark.
EmitterCell fireworkRocket() {
    // Sparks leave in every direction (range 2π), fall under yAcceleration, shrink, shift toward
    // red and fade as they age.
    EmitterCell spark;
    spark.birthRate = 400;
    spark.lifetime = 3;
    spark.velocity = 125;
    spark.emissionRange = 2 * kPi;
    spark.yAcceleration = 75;
    spark.contents = platform::Image::named(QStringLiteral("fireStar"));
    spark.scaleSpeed = -0.2;
    spark.redSpeed = 0.4F;
    spark.greenSpeed = -0.1F;
    spark.blueSpeed = -0.1F;
    spark.alphaSpeed = -0.25F;
    spark.spin = 2 * kPi;
    spark.spinRange = 2 * kPi;

    // A short-lived burst (0.35) carries the sparks as its child cells, so each burst sends out a
    // spray of them.
    EmitterCell burst;
    burst.birthRate = 1;
    burst.lifetime = 0.35F;
    burst.scale = 2.5;
    burst.redSpeed = -1.5F;
    burst.greenSpeed = 1;
    burst.blueSpeed = 1.5F;
    burst.emitterCells = {spark};

    // Rockets leave in a π/4 cone at velocity 500 with range 100, each colour channel varied by up
    // to 1, and carry the burst as their child.
    EmitterCell rocket;
    rocket.birthRate = 1;
    rocket.lifetime = 1.02F;
    rocket.velocity = 500;
    rocket.velocityRange = 100;
    rocket.emissionRange = kPi / 4;
    rocket.yAcceleration = 100;
    rocket.contents = platform::Image::named(QStringLiteral("fireCycle"));
    rocket.scale = 0.2;
    rocket.color = Qt::white;
    rocket.redRange = 1;
    rocket.greenRange = 1;
    rocket.blueRange = 1;
    rocket.spinRange = kPi;
    rocket.emitterCells = {burst};
    return rocket;
}

}  // namespace

// setUp waits for awakeFromNib, because the animation calls shared_from_this, which needs the view
// already held by a shared_ptr.
GiftGivingView::GiftGivingView() : View(QRectF(0, 0, kNibWidth, kNibHeight)) {}

void GiftGivingView::awakeFromNib() {
    setAutoresizingMask(platform::AutoresizingNone);
    setUp();
}

GiftGivingView::~GiftGivingView() {
    // Invalidates the final timer if the chain got as far as scheduling it.
    if (wait_) {
        wait_->invalidate();
    }
}

void GiftGivingView::registerNib() {
    platform::StoryboardRegistry::shared().registerViewNib(
        QLatin1String(kNibName), [] { return View::make<GiftGivingView>(); });
}

std::shared_ptr<GiftGivingView> GiftGivingView::sharedUserDetailBottomView() {
    auto loaded = platform::StoryboardRegistry::shared().loadViewNibAs<GiftGivingView>(
        QLatin1String(kNibName));
    // Returns null when the nib fails to load.
    return loaded ? loaded.value : nullptr;
}

bool GiftGivingView::isLargeDevice() {
    const QString model = AppManager::getCurrentDeviceModel();
    // Only these two exact model names count as large; every other model gets the 0.6-scaled
    // frames.
    return model == QLatin1String("iPhone 6 Plus") || model == QLatin1String("iPhone 6");
}

// Frames sit around the screen centre (w and h are half the screen). The first three are box-sized
// and the last two are square gift frames. Small values are 0.6 of the large ones: 144→86.4,
// 152→91.2, 140→84, 130→78.
GiftGivingView::Sizes GiftGivingView::sizes(bool large) {
    const QSizeF screen = platform::DeviceInfo::screenSize();
    const double w = screen.width() / 2;
    const double h = screen.height() / 2;
    if (large) {
        return {QRectF(w - 75, h + 30, 144, 152), QRectF(w - 75, h - 20, 144, 152),
                QRectF(w - 180, h - 30, 144, 152), QRectF(w - 70, h - 90, 140, 140),
                QRectF(w - 65, h - 80, 130, 130)};
    }
    return {QRectF(w - 45, h + 30, 86.4, 91.2), QRectF(w - 45, h - 20, 86.4, 91.2),
            QRectF(w - 100, h - 30, 86.4, 91.2), QRectF(w - 42, h - 50, 84, 84),
            QRectF(w - 39, h - 40, 78, 78)};
}

void GiftGivingView::setUp() {
    const QSizeF screen = platform::DeviceInfo::screenSize();
    giftImage_ =
        View::make<ImageView>(QRectF(screen.width() / 2 - 75, screen.height() / 2 + 30, 60, 60));
    giftView_ = View::make(bounds());
    giftView_->setHidden(true);
    giftView_->setClipsToBounds(true);
    giftView_->setCornerRadius(10);
    addSubview(giftView_);
    setBackgroundColor(QColor::fromRgbF(0, 0, 0, 0.8));
    liwu1Img_ = View::make<WebImageView>();
    addSubview(liwu1Img_);
    large_ = isLargeDevice();
    const Sizes frames = sizes(large_);
    liwu2Img_ = View::make<ImageView>(platform::Image::named(QStringLiteral("liwu2")));
    liwu2Img_->setFrame(frames.box);
    liwu4Img_ = View::make<ImageView>(platform::Image::named(QStringLiteral("liwu4")));
    liwu4Img_->setFrame(frames.box);
    // liwu4Img_ is added after liwu2Img_ on the same frame, so it is drawn on top.
    addSubview(liwu2Img_);
    addSubview(liwu4Img_);
    startGiftAnimation();
    // The emitter is added last, so it is drawn above the box and the gift.
    addFireworks();
}

void GiftGivingView::addFireworks() {
    fireworks_ = View::make<platform::EmitterView>(bounds());
    fireworks_->setUserInteractionEnabled(false);
    fireworks_->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
    // Rockets launch from 57 points right of centre and 5 above the bottom; a zero emitter size
    // makes the source a point.
    fireworks_->setEmitterPosition(QPointF(bounds().width() / 2 + 57, bounds().height() - 5));
    fireworks_->setEmitterSize(QSizeF(0, 0));
    fireworks_->setRenderMode(platform::EmitterView::RenderMode::Additive);
    // The seed is 1 to 100 (generate() % 100 + 1), varying the pattern between views.
    fireworks_->setSeed(QRandomGenerator::global()->generate() % 100 + 1);
    fireworks_->setEmitterCells({fireworkRocket()});
    addSubview(fireworks_);
}

void GiftGivingView::startGiftAnimation() {
    const Sizes frames = sizes(large_);
    const QSizeF screen = platform::DeviceInfo::screenSize();
    // liwu1Img_ starts as a zero-size point 60 below centre, so the rise grows it out of the box.
    liwu1Img_->setFrame(QRectF(screen.width() / 2, screen.height() / 2 + 60, 0, 0));
    const auto self = std::static_pointer_cast<GiftGivingView>(shared_from_this());
    const std::weak_ptr<GiftGivingView> weak = self;
    // Stages: 2 s lid up, 2 s lid turned −90° and moved aside, 0.5 s gift up to its peak, 0.2 s
    // down to rest, then the 2-second timer.
    View::animate(
        2, [this, frames] { liwu4Img_->setFrame(frames.lidUp); },
        [weak, frames](bool) {
            auto view = weak.lock();
            if (!view) {
                return;
            }
            View::animate(
                2,
                [view, frames] {
                    view->liwu4Img_->setTransform(QTransform().rotateRadians(-kPi / 2));
                    view->liwu4Img_->setFrame(frames.lidAside);
                },
                [weak, frames](bool) {
                    auto shown = weak.lock();
                    if (!shown) {
                        return;
                    }
                    View::animate(
                        0.5, [shown, frames] { shown->liwu1Img_->setFrame(frames.giftPeak); },
                        [weak, frames](bool) {
                            auto settled = weak.lock();
                            if (!settled) {
                                return;
                            }
                            View::animate(
                                0.2,
                                [settled, frames] {
                                    settled->liwu1Img_->setFrame(frames.giftRest);
                                },
                                [weak](bool) {
                                    if (auto waiting = weak.lock()) {
                                        // The timer is kept in wait_ so the destructor can
                                        // invalidate it.
                                        waiting->wait_ = platform::Timer::scheduled(
                                            2, false, [weak](platform::Timer&) {
                                                if (auto last = weak.lock()) {
                                                    last->afterAnimation();
                                                }
                                            });
                                    }
                                });
                        });
                });
        });
}

void GiftGivingView::afterAnimation() {
    const double width = platform::DeviceInfo::screenSize().width();
    const std::weak_ptr<GiftGivingView> weak =
        std::static_pointer_cast<GiftGivingView>(shared_from_this());
    // Flies the gift to a 10-point square at the right screen edge, y 20, over 0.3 s, then
    // finishes.
    View::animate(
        0.3, [this, width] { liwu1Img_->setFrame(QRectF(width, 20, 10, 10)); },
        [weak](bool) {
            if (auto view = weak.lock()) {
                view->finish();
            }
        });
}

void GiftGivingView::finish() {
    // keep holds a reference, so removing the view from its superview cannot release it before
    // giftViewBlock_ receives *this.
    const auto keep = shared_from_this();
    removeFromSuperview();
    if (giftViewBlock_) {
        giftViewBlock_(*this);
    }
}
