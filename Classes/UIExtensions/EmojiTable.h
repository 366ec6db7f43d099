#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

#include "Platform/Views/Image.h"

// The app's emoji table as the message rows draw it: each emoji code ("[微笑]",
// the text that goes into a message) with its picture, from the table
// ZDFaceModel reads ("expressionzd.plist").
//
// Main thread only. A missing or unreadable table is an empty one (codes then
// stay text) and is logged.
class EmojiTable {
  public:
    EmojiTable() = delete;

    // Code to picture name, read from the bundle at each call.
    static QHash<QString, QString> codes();
    // Code to picture, read once and kept for the process (the message rows
    // draw them on every reload).
    static const QHash<QString, platform::Image>& images();
};
