#pragma once

#include <QColor>

#include <memory>

namespace platform {
class View;
}

// Small pieces of look the conversation screens share.
namespace MessagesLook {

QColor mainColor();
// The main screen's width in points.
double screenWidth();
// The drift-bottle mark of a conversation row: red while unread, grey once
// read.
std::shared_ptr<platform::View> bottleMark(bool unread);

}  // namespace MessagesLook
