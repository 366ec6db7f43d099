#pragma once

#include <QString>

namespace platform {

// What a view that edits text takes from the keyboard (the window's key
// events and the test driver's typing reach the first responder through it).
class TextInput {
  public:
    virtual ~TextInput() = default;
    virtual void insertText(const QString& text) = 0;
    virtual void deleteBackward() = 0;
    virtual void returnKeyPressed() = 0;
};

}  // namespace platform
