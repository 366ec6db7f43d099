#pragma once

#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "Models/ModeSearchItem.h"
#include "Models/Notices/CustomNotifies.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/View.h"
#include "UIExtensions/HintView/TBHintView.h"

// Told which answer of the notice card was tapped (1 closes, 2 greets).
class notifyDelegate {
  public:
    virtual ~notifyDelegate() = default;
    virtual void onPopFinished(int answer) = 0;
};

// The owner of the notice card: creates the hint card (full width, square
// corners, sliding in), collects its pages, answers what the card asks for
// each page and acts on the taps of a question page. The first
// answer only tells the finish delegate; the second greets the notice's
// member (once a day, with the greeting's own toast) and then tells it; a
// tap on the avatar opens the member's profile on the selected tab and
// leaves the card as it is.
//
// When the card reports that it has gone (however it was dismissed), the
// owner runs its custom dismissed callback (infoHintView's records that the
// hint of hintID was seen) and then the dismissed handler, so whoever shows
// the card learns that it is gone.
//
// Pages are numbered 0, 1, 2… in the order they are added. The owner holds
// the card; the view it is shown in holds it while it is on screen. The
// finish delegate is not owned; page views hold no reference to the owner
// beyond its lifetime. Main thread only.
class PopBottomView : public TBHintViewDataSource, public TBHintViewDelegate {
  public:
    using Page = std::variant<QString, platform::Image, CustomNotifies>;

    static std::shared_ptr<PopBottomView> infoHintView();

    void setHintID(int hintID) { hintID_ = hintID; }
    int hintID() const { return hintID_; }
    void setFinishDelegate(notifyDelegate* delegate) { finishDelegate_ = delegate; }
    void setDismissedHandler(std::function<void()> handler) {
        dismissedBlock_ = std::move(handler);
    }

    // Shows the card over `view` (orientation 1: at the bottom) and dismisses it.
    void showInView(platform::View& view, qint32 orientation = TBHintView::Bottom);
    void dismiss();
    TBHintView& hintView() const { return *hintView_; }

    // The card has gone: the custom dismissed callback, then the handler.
    void dismissedHintView(TBHintView& card) override;

    // Records in the user defaults that the hint `hintID` was seen
    // ("hints.seen.<id>").
    static void setHasDismissedHint(quint64 hintID);
    static QString hintSeenKey(quint64 hintID);

    void addPageWithNotifies(const CustomNotifies& notice);

    // What the card asks for each page. A notice page is a question page
    // laid out for the main screen's width (its notice is kept as notify());
    // pages have no title and no icon.
    qint64 numberOfPagesInHintView(TBHintView& card) override;
    std::optional<QString> textForPage(quint64 page, TBHintView& card) override;
    platform::Image imageForPage(quint64 page, TBHintView& card) override;
    platform::View::Ptr viewForPage(quint64 page, TBHintView& card) override;
    std::optional<QString> titleForPage(quint64 page, TBHintView& card) override;
    std::optional<platform::Image> titleIconForPage(quint64 page, TBHintView& card) override;

    void onTapUser();
    void onClickbuttonAnswer1();
    void onClickbuttonAnswer2();

    const std::optional<CustomNotifies>& notify() const { return notify_; }
    const std::optional<ModeSearchItem>& item() const { return item_; }

  private:
    PopBottomView() = default;

    QMap<quint64, Page> pageContent_;
    std::shared_ptr<TBHintView> hintView_;
    int hintID_ = 0;
    notifyDelegate* finishDelegate_ = nullptr;
    std::optional<CustomNotifies> notify_;
    std::optional<ModeSearchItem> item_;
    std::function<void()> customDismissedBlock_;
    std::function<void()> dismissedBlock_;
    platform::Lifetime lifetime_;
};
