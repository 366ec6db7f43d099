#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

#include "Platform/Core/MainQueue.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/ScrollViewDelegate.h"
#include "Platform/Views/View.h"

namespace platform {
class Animation;
class Button;
class ImageView;
class Label;
class PageControl;
class ScrollView;
}  // namespace platform

class TBHintView;

// Supplies the pages of a hint card. Only the page count is required. An
// optional question answered with std::nullopt is "not answered" (the card
// leaves the title or icon as it is); an empty text, a null image or a null
// view gives nothing for that page. The card asks only while the data source
// lives (its lifetime is tracked by this base class).
class TBHintViewDataSource {
  public:
    virtual ~TBHintViewDataSource() = default;
    virtual qint64 numberOfPagesInHintView(TBHintView& card) = 0;
    // Asked first for each page; an image is asked only when there is no
    // text, a view only when there is neither.
    virtual std::optional<QString> textForPage(quint64 page, TBHintView& card);
    virtual platform::Image imageForPage(quint64 page, TBHintView& card);
    virtual std::shared_ptr<platform::View> viewForPage(quint64 page, TBHintView& card);
    virtual std::optional<QString> titleForPage(quint64 page, TBHintView& card);
    virtual std::optional<platform::Image> titleIconForPage(quint64 page, TBHintView& card);

    std::weak_ptr<void> hintLifetimeToken() const { return lifetime_.token(); }

  private:
    platform::Lifetime lifetime_;
};

// Told when the card has left the screen (its exit ran and it was removed
// from its superview), while the delegate lives.
class TBHintViewDelegate {
  public:
    virtual ~TBHintViewDelegate() = default;
    virtual void dismissedHintView(TBHintView&) {}

    std::weak_ptr<void> hintLifetimeToken() const { return lifetime_.token(); }

  private:
    platform::Lifetime lifetime_;
};

// A rounded card that slides in over the lower (or upper) edge of its
// superview and shows pages the member swipes through horizontally: text,
// picture or any view, each supplied by the data source.
//
// The owner sets the data source, delegate and looks, adds the card to a view
// and calls show (again to rebuild the pages); dismiss (from the owner, the
// self-dismissal timer of show(seconds), or the close button) runs the exit
// matching the presentation, then the card removes itself from its superview
// and tells the delegate. A card dismisses once: later requests are ignored.
// With a presentation or orientation outside the known values there is no
// entrance or exit and the card stays where it is.
//
// Ownership: the superview holds the card on screen; the data source and the
// delegate are not owned and are asked only while they live. Main thread only;
// every timing runs on the main queue's clock.
class TBHintView : public platform::View, private platform::ScrollViewDelegate {
  public:
    enum Presentation : qint32 { Fade = 0, Drop = 1, Swirl = 2, Slide = 3, Bounce = 4 };
    enum Orientation : qint32 { Top = 0, Bottom = 1 };

    static constexpr double kMoveDuration = 0.3;   // every entrance and exit but the swirl
    static constexpr double kSwirlDuration = 0.7;  // the swirl's entrance and exit
    static constexpr double kDesignWidth = 320;    // subviews are laid out for this width
    static constexpr double kBottomGap = 40;       // bottom card edge over the superview's

    explicit TBHintView(const QRectF& frame);
    ~TBHintView() override;

    TBHintViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(TBHintViewDataSource* dataSource);
    TBHintViewDelegate* delegate() const { return delegate_; }
    void setDelegate(TBHintViewDelegate* delegate);

    qint32 presentationAnimation() const { return presentation_; }
    void setPresentationAnimation(qint32 presentation) { presentation_ = presentation; }
    qint32 orientation() const { return orientation_; }
    void setOrientation(qint32 orientation) { orientation_ = orientation; }
    double maximumHeight() const { return maximumHeight_; }
    void setMaximumHeight(double height) { maximumHeight_ = height; }
    double spanWidthWeight() const { return spanWidthWeight_; }
    // Kept within 0.1 and 1.0.
    void setSpanWidthWeight(double weight);
    // An invalid colour is the platform's default text colour.
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color) { textColor_ = color; }
    const platform::Image& backgroundImage() const { return backgroundImage_; }
    // Drawn stretched over the whole card, under its subviews.
    void setBackgroundImage(const platform::Image& image);
    // A free tag for the owner; the card never reads it.
    quint64 type() const { return type_; }
    void setType(quint64 type) { type_ = type; }
    bool isDismissing() const { return isDismissing_; }
    const std::shared_ptr<platform::Timer>& dismissTimer() const { return dismissTimer_; }

    // Created on first use and kept.
    platform::ImageView& imageViewTitleIcon();
    platform::Label& labelTitle();
    platform::Button& buttonDismiss();
    platform::PageControl& pageControl();
    platform::ScrollView& scrollViewPages();

    // Lays the card out in its superview, starts the entrance and builds the
    // pages.
    void show();
    // The same, and dismisses by itself `seconds` later.
    void show(double seconds);
    void dismiss();
    // Scrolls to the page (no animation) and shows its title and icon.
    void showPage(quint64 page);
    // Shows the page selected in the page dots.
    void changePage(platform::PageControl& pageDots);

    void draw(QPainter& painter, const QRectF& rect) override;

  private:
    // Subview frames at creation in a card kDesignWidth wide and
    // maximumHeight high; the top orientation moves them 10 points lower.
    QRectF designFrame(double x, double y, double w, double h) const;
    void makeSubviews();
    void layoutInSuperview();
    void startEntrance(const platform::View& boundary, qint32 direction);
    void startExit();
    void buildPages();
    void refreshTitle(quint64 page);
    void dismissAnimationCompleted(platform::Animation& animation, platform::View& view);
    TBHintViewDataSource* liveDataSource() const;
    TBHintViewDelegate* liveDelegate() const;

    void scrollViewDidScroll(platform::ScrollView& scrollView) override;

    TBHintViewDataSource* dataSource_ = nullptr;
    std::weak_ptr<void> dataSourceToken_;
    TBHintViewDelegate* delegate_ = nullptr;
    std::weak_ptr<void> delegateToken_;
    qint32 presentation_ = Slide;
    qint32 orientation_ = Bottom;
    double maximumHeight_ = 100;
    double spanWidthWeight_ = 1.0;
    QColor textColor_;
    platform::Image backgroundImage_;
    quint64 type_ = 0;
    bool isDismissing_ = false;
    std::shared_ptr<platform::Timer> dismissTimer_;
    platform::Lifetime lifetime_;

    std::shared_ptr<platform::ImageView> titleIcon_;
    std::shared_ptr<platform::Label> title_;
    std::shared_ptr<platform::Button> closeButton_;
    std::shared_ptr<platform::PageControl> pageDots_;
    std::shared_ptr<platform::ScrollView> pages_;
};
