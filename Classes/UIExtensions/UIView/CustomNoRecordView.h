#pragma once

#include <QRectF>
#include <QString>

#include <memory>

#include "Platform/Views/Label.h"
#include "Platform/Views/View.h"

// The placeholder of an empty list: one centred grey text over the whole view.
class CustomNoRecordView : public platform::View {
  public:
    explicit CustomNoRecordView(const QRectF& frame);

    const QString& recordTipString() const { return recordTipString_; }
    void setRecordTipString(const QString& text);
    platform::Label* recordLabel() const { return recordLabel_.get(); }

  private:
    QString recordTipString_;
    std::shared_ptr<platform::Label> recordLabel_;
};
