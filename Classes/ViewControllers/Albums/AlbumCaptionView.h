#pragma once

#include <QString>

#include <memory>

#include "Platform/Views/View.h"

namespace platform {
class Label;
}

// The caption bar laid over the bottom of a pager page: white text, centred,
// on a translucent black band as high as the text needs. Main thread only.
class AlbumCaptionView : public platform::View {
  public:
    static constexpr double kPadding = 10;

    explicit AlbumCaptionView(const QString& text);

    QString text() const;
    // Fits the width it is given; the height follows the text.
    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

  private:
    std::shared_ptr<platform::Label> label_;
};
