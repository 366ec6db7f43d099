#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include "Platform/Views/Control.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Image.h"

namespace platform {

// A row of equal segments with titles or pictures; at most one is selected
// (-1: none). A tap on another segment selects it and sends ValueChanged;
// a momentary control sends it for every tap and keeps nothing selected.
class SegmentedControl : public Control {
  public:
    static constexpr int kNoSegment = -1;

    explicit SegmentedControl(const QStringList& titles = {});

    int numberOfSegments() const { return int(titles_.size()); }
    QString titleForSegment(int index) const;
    void setTitle(const QString& title, int index);
    Image imageForSegment(int index) const;
    void setImage(const Image& image, int index);
    void insertSegment(const QString& title, int index);
    void removeSegment(int index);
    void removeAllSegments();
    bool isEnabledForSegment(int index) const;
    void setEnabledForSegment(bool enabled, int index);

    int selectedSegmentIndex() const { return selected_; }
    void setSelectedSegmentIndex(int index);
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool on) { momentary_ = on; }
    QColor tintColor() const { return tint_; }
    void setTintColor(const QColor& color);
    const Font& font() const { return font_; }
    void setFont(const Font& font);

    // The segment under a point in the control's coordinates, or -1.
    int segmentAt(const QPointF& point) const;

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void draw(QPainter& painter, const QRectF& rect) override;

  protected:
    void endTracking(const Touch* touch) override;

  private:
    QStringList titles_;
    QList<Image> images_;
    QList<bool> enabled_;
    int selected_ = kNoSegment;
    bool momentary_ = false;
    QColor tint_{0, 122, 255};
    Font font_ = Font::systemFont(13);
};

}  // namespace platform
