#pragma once

#include <QColor>
#include <QString>

// Colours given as text: six hexadecimal digits, optionally after "0X", "#"
// or "0X#" (any case, blanks around allowed), make an opaque colour; any
// other text makes the clear colour. Opacity digits are never read.
class ZDColorReverse {
  public:
    static QColor colorWithHexString(const QString& text);
};
