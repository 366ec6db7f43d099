#pragma once

#include <QTextLayout>

namespace platform {

// Lays `layout`'s text out on a single line as wide as the text, without
// wrapping, and returns that line (invalid when the text makes none). The
// layout is complete when it returns. Any thread, on a layout of its own.
QTextLine layOutOnOneLine(QTextLayout& layout);

}  // namespace platform
