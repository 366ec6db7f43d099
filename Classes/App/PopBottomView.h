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

// Told which answer of the notice card was tapped (1 closes, 2 greets).
class notifyDelegate {
  public:
    virtual ~notifyDelegate() = default;
    virtual void onPopFinished(int answer) = 0;
};

// The owner of the notice card: collects its pages, answers what the card
// asks for each page and acts on the taps of a question page. The first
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
// Pages are numbered 0, 1, 2… in the order they are added. The finish
// delegate is not owned; page views hold no reference to the owner beyond
// its lifetime. Main thread only.
class PopBottomView {
  public:
    using Page = std::variant<QString, platform::Image, CustomNotifies>;

    static std::shared_ptr<PopBottomView> infoHintView();

    void setHintID(int hintID) { hintID_ = hintID; }
    int hintID() const { return hintID_; }
    void setFinishDelegate(notifyDelegate* delegate) { finishDelegate_ = delegate; }
    void setDismissedHandler(std::function<void()> handler) {
        dismissedBlock_ = std::move(handler);
    }

    // The card has gone: the custom dismissed callback, then the handler.
    void dismissedHintView();

    // Records in the user defaults that the hint `hintID` was seen
    // ("hints.seen.<id>").
    static void setHasDismissedHint(quint64 hintID);
    static QString hintSeenKey(quint64 hintID);

    void addPageWithNotifies(const CustomNotifies& notice);

    // What the card asks for each page.
    int numberOfPagesInHintView() const { return static_cast<int>(pageContent_.size()); }
    QString textForPage(int page) const;
    platform::Image imageForPage(int page) const;
    // The question page of a notice page (keeping that notice as notify());
    // none for other pages. `screenWidth` defaults to the main screen's.
    platform::View::Ptr viewForPage(int page, double screenWidth = 0);

    void onTapUser();
    void onClickbuttonAnswer1();
    void onClickbuttonAnswer2();

    const std::optional<CustomNotifies>& notify() const { return notify_; }
    const std::optional<ModeSearchItem>& item() const { return item_; }

  private:
    PopBottomView() = default;

    QMap<int, Page> pageContent_;
    int hintID_ = 0;
    notifyDelegate* finishDelegate_ = nullptr;
    std::optional<CustomNotifies> notify_;
    std::optional<ModeSearchItem> item_;
    std::function<void()> customDismissedBlock_;
    std::function<void()> dismissedBlock_;
    platform::Lifetime lifetime_;
};
