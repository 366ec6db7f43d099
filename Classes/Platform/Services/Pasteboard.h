#pragma once

#include <QString>

namespace platform {

// The system clipboard for text. Main thread only. On the desktop it is the
// desktop's clipboard (Qt's); without a GUI application (tools) it keeps the
// text in memory for the process.
class Pasteboard {
  public:
    static Pasteboard& general();

    QString string() const;
    void setString(const QString& text);
    bool hasString() const { return !string().isEmpty(); }

  private:
    Pasteboard() = default;
    QString fallback_;
};

}  // namespace platform
