#pragma once

#include <QPointF>

#include <optional>

#include "Platform/Views/IndexPath.h"
#include "Platform/Views/ScrollView.h"

namespace platform {

// What table and collection views share: the items at index paths are laid
// out again whenever the view's size or the content offset changes (their
// geometry is worked out again when the width changed), and a touch that
// goes down and up on the same item without travelling more than 10 points,
// while selection is allowed, is a tap on it; the item under the finger is
// highlighted meanwhile.
class ItemScrollView : public ScrollView {
  public:
    explicit ItemScrollView(const QRectF& frame);
    ~ItemScrollView() override;

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool on) { allowsSelection_ = on; }

    void layoutSubviews() override;
    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

  protected:
    void contentOffsetDidChange() override;

    // The item geometry must be worked out again.
    virtual void invalidateItemLayout() = 0;
    // Brings the views of the visible items up to date; sets laidOutWidth_.
    virtual void layOutVisibleItems() = 0;
    virtual std::optional<IndexPath> itemAtPoint(const QPointF& point) const = 0;
    virtual bool shouldHighlightItem(const IndexPath&) { return true; }
    virtual void setItemHighlighted(const IndexPath& indexPath, bool highlighted) = 0;
    virtual void itemTapped(const IndexPath& indexPath) = 0;

    // The width the items were last laid out for.
    double laidOutWidth_ = -1;

  private:
    std::optional<IndexPath> itemUnderTouch(const Touches& touches) const;

    bool allowsSelection_ = true;
    std::optional<IndexPath> touched_;
};

}  // namespace platform
