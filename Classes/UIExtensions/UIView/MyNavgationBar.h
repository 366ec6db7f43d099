#pragma once

#include <QColor>
#include <QString>

#include <memory>

#include "Platform/Views/Label.h"
#include "Platform/Views/View.h"

// A plain bar drawn by code: 320 x 64 at the top, one white title.
class MyNavgationBar : public platform::View {
  public:
    MyNavgationBar() = default;

    // Makes this view the bar: frame (0, 0, 320, 64), the colour as its
    // background, and a title label at (120, 40, 80, 24).
    MyNavgationBar& initWithTitle(const QString& title, const QColor& color);

    platform::Label* titleLabel() const { return titleLabel_.get(); }

  private:
    std::shared_ptr<platform::Label> titleLabel_;
};
