/*
 * Implements the hint card and a data source whose optional answers are all "not answered". show
 * fills the card from the data source: it creates the subviews once, lays the card out in its
 * superview, starts the entrance, builds one page per item across a paging scroll view and shows
 * page 0. Scrolling or the page dots keep the title, icon and current dot in step. dismiss is
 * guarded so it runs once. It plays the exit, and the exit's callback removes the card and tells
 * the delegate. Timers, buttons and animations reach the card only through weak pointers, so none
 * of them keeps it alive.
 */
#include "UIExtensions/HintView/TBHintView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "Core/Log.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/PageControl.h"
#include "Platform/Views/ScrollView.h"
#include "UIExtensions/UIView/UIViewSEAnimations.h"

using platform::Animation;
using platform::Button;
using platform::Control;
using platform::ImageView;
using platform::Label;
using platform::PageControl;
using platform::ScrollView;
using platform::View;
namespace SE = UIView::SEAnimations;

namespace {

constexpr double kTopShift = 10;  // the top orientation hangs 10 points above
constexpr double kCardCornerRadius = 12;
constexpr double kPagesCornerRadius = 8;
constexpr double kPageInset = 5;      // each side of a page within its width
constexpr double kPageBottomGap = 8;  // the content is this much shorter than the pages view
// Lower bound for setSpanWidthWeight's clamp.
constexpr double kSmallestWeight = double(0.1f);
// The alpha is 0.85 × 255 = 216.75, rounded to 217.
const QColor kPagesColour(64, 52, 58, int(std::lround(0.85 * 255)));

}  // namespace

// ------------------------------------------------------------- data source

std::optional<QString> TBHintViewDataSource::textForPage(quint64, TBHintView&) {
    return std::nullopt;
}

platform::Image TBHintViewDataSource::imageForPage(quint64, TBHintView&) {
    return {};
}

std::shared_ptr<View> TBHintViewDataSource::viewForPage(quint64, TBHintView&) {
    return nullptr;
}

std::optional<QString> TBHintViewDataSource::titleForPage(quint64, TBHintView&) {
    return std::nullopt;
}

std::optional<platform::Image> TBHintViewDataSource::titleIconForPage(quint64, TBHintView&) {
    return std::nullopt;
}

// -------------------------------------------------------------------- card

TBHintView::TBHintView(const QRectF& frame) : View(frame) {
    // Clipping keeps the subviews inside the rounded corners.
    setClipsToBounds(true);
    setUserInteractionEnabled(true);
    setCornerRadius(kCardCornerRadius);
}

TBHintView::~TBHintView() {
    // Stops a pending self-dismissal. Clearing the scroll delegate stops a scroll view that
    // outlives the card from calling back into it.
    if (dismissTimer_) {
        dismissTimer_->invalidate();
    }
    if (pages_) {
        pages_->setDelegate(nullptr);
    }
    dataSource_ = nullptr;
    delegate_ = nullptr;
}

void TBHintView::setDataSource(TBHintViewDataSource* dataSource) {
    dataSource_ = dataSource;
    // The token ties the raw pointer to the data source's lifetime. Once it expires,
    // liveDataSource returns null and the card stops asking.
    dataSourceToken_ = dataSource ? dataSource->hintLifetimeToken() : std::weak_ptr<void>();
}

void TBHintView::setDelegate(TBHintViewDelegate* delegate) {
    delegate_ = delegate;
    delegateToken_ = delegate ? delegate->hintLifetimeToken() : std::weak_ptr<void>();
}

TBHintViewDataSource* TBHintView::liveDataSource() const {
    return dataSourceToken_.expired() ? nullptr : dataSource_;
}

TBHintViewDelegate* TBHintView::liveDelegate() const {
    return delegateToken_.expired() ? nullptr : delegate_;
}

void TBHintView::setSpanWidthWeight(double weight) {
    // For example, 1.5 becomes 1.0 and 0.05 becomes 0.1.
    spanWidthWeight_ = std::clamp(weight, kSmallestWeight, 1.0);
}

void TBHintView::setBackgroundImage(const platform::Image& image) {
    backgroundImage_ = image;
    setNeedsDisplay();
}

void TBHintView::draw(QPainter& painter, const QRectF& rect) {
    View::draw(painter, rect);
    // Drawn after the base drawing, so over the background colour but under the subviews.
    if (!backgroundImage_.isNull()) {
        backgroundImage_.draw(painter, bounds());
    }
}

// ---------------------------------------------------------------- subviews

QRectF TBHintView::designFrame(double x, double y, double w, double h) const {
    // For the top orientation, a design y of 10 becomes 20.
    return QRectF(x, orientation_ == Bottom ? y : y + kTopShift, w, h);
}

void TBHintView::makeSubviews() {
    // pages_ is assigned in the same run as the other subviews, so a set pages_ means all five
    // exist.
    if (pages_) {
        return;
    }
    titleIcon_ = View::make<ImageView>(designFrame(8, 10, 20, 20));
    titleIcon_->setBackgroundColor(Qt::transparent);
    titleIcon_->setContentMode(platform::ContentMode::ScaleAspectFit);
    titleIcon_->setAutoresizingMask(platform::FlexibleRightMargin | platform::FlexibleBottomMargin);
    // At creation the title and icon come from page 0, and only while the data source lives.
    if (auto* source = liveDataSource()) {
        if (auto icon = source->titleIconForPage(0, *this)) {
            titleIcon_->setImage(*icon);
        }
    }
    addSubview(titleIcon_);

    title_ = View::make<Label>(designFrame(36, 10, 244, 21));
    title_->setBackgroundColor(Qt::transparent);
    title_->setFont(platform::Font::boldSystemFont(17));
    title_->setTextAlignment(platform::TextAlignment::Left);
    title_->setAdjustsFontSizeToFitWidth(true);
    title_->setNumberOfLines(1);
    title_->setAutoresizingMask(platform::FlexibleWidth);
    if (auto* source = liveDataSource()) {
        if (auto text = source->titleForPage(0, *this)) {
            title_->setText(*text);
        }
    }
    addSubview(title_);

    closeButton_ = View::make<Button>(designFrame(286, 5, 32, 32));
    closeButton_->setImage(platform::Bundle::image(QStringLiteral("60-x")));
    closeButton_->setAutoresizingMask(platform::FlexibleLeftMargin |
                                      platform::FlexibleBottomMargin);
    // If the card is not held by a shared_ptr, the lock fails and these handlers do nothing.
    std::weak_ptr<View> weak = weak_from_this();
    closeButton_->addTarget(platform::ControlEventTouchUpInside, [weak](Control&) {
        if (auto self = std::static_pointer_cast<TBHintView>(weak.lock())) {
            self->dismiss();
        }
    });
    addSubview(closeButton_);

    // Design size is 304 × 90. The page dots at y 80 lie over its bottom strip, which the content
    // leaves empty.
    pages_ = View::make<ScrollView>(designFrame(8, 0, 304, 90));
    pages_->setBackgroundColor(kPagesColour);
    pages_->setCornerRadius(kPagesCornerRadius);
    pages_->setIndicatorStyle(ScrollView::IndicatorStyle::White);
    pages_->setUserInteractionEnabled(true);
    // Makes scrollViewDidScroll keep the dots and the title in step.
    pages_->setDelegate(this);
    pages_->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
    addSubview(pages_);

    // The page dots sit in the pages view's empty bottom strip, above it, so
    // that they stay inside the card at every height.
    pageDots_ = View::make<PageControl>(designFrame(0, 80, kDesignWidth, 10));
    pageDots_->setHidesForSinglePage(true);
    pageDots_->setAutoresizingMask(platform::FlexibleLeftMargin | platform::FlexibleRightMargin |
                                   platform::FlexibleTopMargin);
    pageDots_->addTarget(platform::ControlEventValueChanged, [weak](Control& control) {
        if (auto self = std::static_pointer_cast<TBHintView>(weak.lock())) {
            self->changePage(static_cast<PageControl&>(control));
        }
    });
    addSubview(pageDots_);
}

platform::ImageView& TBHintView::imageViewTitleIcon() {
    makeSubviews();
    return *titleIcon_;
}

platform::Label& TBHintView::labelTitle() {
    makeSubviews();
    return *title_;
}

platform::Button& TBHintView::buttonDismiss() {
    makeSubviews();
    return *closeButton_;
}

platform::PageControl& TBHintView::pageControl() {
    makeSubviews();
    return *pageDots_;
}

platform::ScrollView& TBHintView::scrollViewPages() {
    makeSubviews();
    return *pages_;
}

// -------------------------------------------------------------------- show

void TBHintView::show() {
    const QRectF remembered = frame();
    // The card takes its design size (320 × maximumHeight) while the subviews are created, so
    // their design frames fit. Restoring the old frame then lets the autoresizing masks stretch
    // them.
    setFrame(QRectF(0, 0, kDesignWidth, maximumHeight_));
    makeSubviews();
    for (View* subview : {static_cast<View*>(titleIcon_.get()), static_cast<View*>(title_.get()),
                          static_cast<View*>(pageDots_.get()), static_cast<View*>(pages_.get())}) {
        subview->setHidden(false);
    }
    // Each show hides the close button again and reveals the other four subviews.
    closeButton_->setHidden(true);
    setFrame(remembered);

    title_->setTextColor(textColor_.isValid() ? textColor_ : QColor(Qt::black));
    // Order matters. The layout fixes the card's final size before buildPages reads the pages
    // view's width. Pages must exist before showPage(0) sets the offset and title.
    layoutInSuperview();
    buildPages();
    showPage(0);
}

void TBHintView::show(double seconds) {
    std::weak_ptr<View> weak = weak_from_this();
    // A one-shot timer. It holds only a weak pointer, so a card removed earlier is simply skipped.
    dismissTimer_ = platform::Timer::scheduled(seconds, false, [weak](platform::Timer&) {
        if (auto self = std::static_pointer_cast<TBHintView>(weak.lock())) {
            self->dismiss();
        }
    });
    show();
}

void TBHintView::layoutInSuperview() {
    // With no superview, the rectangle is empty and the card gets zero width.
    const QRectF b = superview() ? superview()->bounds() : QRectF();
    const double h = maximumHeight_;
    const double w = b.width() * spanWidthWeight_;
    const double x = (b.width() - w) / 2;
    const QRectF outer = superview() ? superview()->frame() : QRectF();
    if (orientation_ == Bottom) {
        // For a superview of 375 × 667 at y 0, weight 0.8 and height 100, this gives x 37.5, width
        // 300, y 538 and height 89. The card's bottom edge is then 627, which is 40 points
        // (kBottomGap) above the superview's bottom.
        setFrame(QRectF(x, b.y() + b.height() - h - (kBottomGap - 11), w, h - 11));
        // The boundary is a new view, never added anywhere. It copies the superview's frame made
        // 10 points taller, or 10 points shorter for the top orientation.
        auto boundary = View::make<View>(outer.adjusted(0, 0, 0, kTopShift));
        startEntrance(*boundary, SEAnimationDirectionBottom);
    } else {
        setFrame(QRectF(x, -kTopShift, w, h));
        auto boundary = View::make<View>(outer.adjusted(0, 0, 0, -kTopShift));
        startEntrance(*boundary, SEAnimationDirectionTop);
    }
}

void TBHintView::startEntrance(const View& boundary, qint32 direction) {
    // A value outside the enum matches no case, so the card appears with no animation.
    switch (presentation_) {
        case Slide:
            if (orientation_ == Bottom) {
                SE::animationSlideInWithDirection(*this, direction, boundary, kMoveDuration);
            }
            break;  // a card at the top is there at once
        case Fade:
            SE::animationFadeInWithDuration(*this, kMoveDuration);
            break;
        case Drop:
            SE::animationDropInWithDuration(*this, kMoveDuration);
            break;
        case Swirl:
            SE::animationSwirlInWithDuration(*this, kSwirlDuration);
            break;
        case Bounce:
            SE::animationBounceInWithDirection(*this, direction, boundary, kMoveDuration);
            break;
        default:
            break;
    }
}

void TBHintView::buildPages() {
    // The loop walks a copy of the subview list, because removing a subview changes it. The scroll
    // indicators are skipped because they are subviews too.
    for (const auto& page : std::vector<View::Ptr>(pages_->subviews())) {
        if (page.get() != pages_->horizontalScrollIndicator() &&
            page.get() != pages_->verticalScrollIndicator()) {
            page->removeFromSuperview();
        }
    }
    qCDebug(lcUi) << " createPages -------------------------- ";
    TBHintViewDataSource* source = liveDataSource();
    // A negative count is treated as zero pages.
    const qint64 count = source ? std::max<qint64>(0, source->numberOfPagesInHintView(*this)) : 0;
    pageDots_->setNumberOfPages(int(count));
    const QSizeF size = pages_->bounds().size();
    const double W = size.width(), H = size.height();
    pages_->setPagingEnabled(true);
    // Pages sit side by side, each one pages-view wide. The content is kPageBottomGap shorter than
    // the pages view.
    pages_->setContentSize(QSizeF(count * W, H - kPageBottomGap));
    // Liveness is checked again for each page. If the data source ends during a callback, the
    // remaining pages stay empty.
    for (qint64 i = 0; i < count && (source = liveDataSource()) != nullptr; ++i) {
        // With W 304, page 1 spans x from 309 to 603, which is 294 wide.
        const QRectF pageFrame(i * W + kPageInset, 0, W - 2 * kPageInset, H - kPageBottomGap);
        const std::optional<QString> text = source->textForPage(quint64(i), *this);
        qCDebug(lcUi) << "self.dataSource" << (text.has_value() ? 1 : 0);
        // An empty text falls through to the image, and then to the view.
        if (text && !text->isEmpty()) {
            auto label = View::make<Label>(pageFrame);
            label->setText(*text);
            label->setNumberOfLines(0);
            label->setTextAlignment(platform::TextAlignment::Center);
            label->setTextColor(textColor_.isValid() ? textColor_ : QColor(Qt::black));
            label->setBackgroundColor(Qt::transparent);
            label->setFont(platform::Font::systemFont(15));
            pages_->addSubview(label);
            continue;
        }
        const platform::Image image = source->imageForPage(quint64(i), *this);
        qCDebug(lcUi) << " image ++++++++++++++++++" << i;
        if (!image.isNull()) {
            auto picture = View::make<ImageView>(pageFrame);
            picture->setImage(image);
            picture->setContentMode(platform::ContentMode::Center);
            picture->setBackgroundColor(Qt::transparent);
            pages_->addSubview(picture);
            continue;
        }
        if (auto view = source->viewForPage(quint64(i), *this)) {
            view->setFrame(pageFrame);
            pages_->addSubview(view);
        }
    }
    if (count > 1) {
        // Shows the indicators briefly as a hint that there is more to swipe.
        pages_->flashScrollIndicators();
    }
}

void TBHintView::refreshTitle(quint64 page) {
    TBHintViewDataSource* source = liveDataSource();
    if (source == nullptr) {
        return;
    }
    // std::nullopt leaves the current title or icon in place.
    if (auto text = source->titleForPage(page, *this)) {
        title_->setText(*text);
    }
    if (auto icon = source->titleIconForPage(page, *this)) {
        titleIcon_->setImage(*icon);
    }
}

void TBHintView::showPage(quint64 page) {
    makeSubviews();
    // For page 2 with width 304, the offset is 608.
    pages_->setContentOffset(QPointF(double(page) * pages_->bounds().width(), 0), false);
    refreshTitle(page);
}

void TBHintView::changePage(PageControl& pageDots) {
    // A negative page from the dots is shown as page 0.
    showPage(quint64(std::max(0, pageDots.currentPage())));
}

void TBHintView::scrollViewDidScroll(ScrollView& scrollView) {
    const double W = scrollView.bounds().width();
    // Truncation gives the page whose left edge has been passed. An offset of 450 with width 304
    // gives 1.48, so page 1.
    qint64 page =
        W > 0 ? std::max<qint64>(0, qint64(std::trunc(scrollView.contentOffset().x() / W))) : 0;
    TBHintViewDataSource* source = liveDataSource();
    const qint64 count = source ? source->numberOfPagesInHintView(*this) : 0;
    // With no pages, the page becomes −1. The dots get −1 and the title is left alone.
    if (page >= count) {
        page = count - 1;
    }
    pageDots_->setCurrentPage(int(page));
    if (page >= 0) {
        refreshTitle(quint64(page));
    }
}

// ----------------------------------------------------------------- dismiss

void TBHintView::dismiss() {
    // Set before anything else, so a second request, from the timer, the button or the owner,
    // returns here.
    if (isDismissing_) {
        return;
    }
    isDismissing_ = true;
    if (dismissTimer_) {
        dismissTimer_->invalidate();
    }
    // For any other orientation, no exit runs. The card stays on screen but is already marked as
    // dismissing.
    if (orientation_ == Bottom || orientation_ == Top) {
        startExit();
    }
}

void TBHintView::startExit() {
    std::weak_ptr<View> weak = weak_from_this();
    // The animation's callback is tied to the card's own lifetime token and its weak pointer. Only
    // this callback removes the card.
    const SEAnimationObserver observer{
        lifetime_.token(), {}, [weak](Animation& animation, View& view) {
            if (auto self = std::static_pointer_cast<TBHintView>(weak.lock())) {
                self->dismissAnimationCompleted(animation, view);
            }
        }};
    const qint32 direction =
        orientation_ == Bottom ? SEAnimationDirectionBottom : SEAnimationDirectionTop;
    // The superview is the bounds for the exit. With no superview, an empty view stands in.
    const View::Ptr boundary = superview() ? superview()->self() : View::make<View>();
    switch (presentation_) {
        case Slide:
            SE::animationSlideOutWithDirection(*this, direction, *boundary, kMoveDuration,
                                               observer);
            break;
        case Fade:
            SE::animationFadeOutWithDuration(*this, kMoveDuration, observer);
            break;
        case Drop:
            SE::animationDropOutWithDuration(*this, kMoveDuration, observer);
            break;
        case Swirl:
            SE::animationSwirlOutWithDuration(*this, kSwirlDuration, observer);
            break;
        case Bounce:
            SE::animationBounceOutWithDirection(*this, direction, *boundary, kMoveDuration,
                                                observer);
            break;
        // An unknown presentation starts no exit, so the card is never removed.
        default:
            break;
    }
}

void TBHintView::dismissAnimationCompleted(Animation&, View&) {
    // Holding a strong reference keeps the card alive after removeFromSuperview drops what may be
    // the last other owner, until the delegate has been told.
    auto keep = self();
    removeFromSuperview();
    if (auto* delegate = liveDelegate()) {
        delegate->dismissedHintView(*this);
    }
}
