#pragma once

#include <QColor>

#include "Platform/Views/Control.h"

namespace platform {

// A row of dots, one per page, the current one highlighted. A tap right of
// the current dot goes one page on, left of it one page back; either sends
// ValueChanged.
class PageControl : public Control {
  public:
    PageControl();
    explicit PageControl(const QRectF& frame);

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int pages);
    int currentPage() const { return current_; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool on);
    QColor pageIndicatorTintColor() const { return dot_; }
    void setPageIndicatorTintColor(const QColor& color);
    QColor currentPageIndicatorTintColor() const { return currentDot_; }
    void setCurrentPageIndicatorTintColor(const QColor& color);

    static QSizeF sizeForNumberOfPages(int pages);
    QSizeF sizeThatFits(const QSizeF& size) const override;
    void draw(QPainter& painter, const QRectF& rect) override;

  protected:
    void endTracking(const Touch* touch) override;

  private:
    QRectF dotRect(int index) const;

    int pages_ = 0;
    int current_ = 0;
    bool hidesForSinglePage_ = false;
    QColor dot_{255, 255, 255, 90};
    QColor currentDot_{Qt::white};
};

}  // namespace platform
