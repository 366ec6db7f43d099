#pragma once

#include <QString>

namespace platform {

class TextField;

// Questions and news of a text field's editing; every call is optional. The
// field does not own its delegate. `location`/`length` name the characters
// (UTF-16 units) that `replacement` is about to replace.
class TextFieldDelegate {
  public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    virtual bool shouldChangeCharacters(TextField&, int /*location*/, int /*length*/,
                                        const QString& /*replacement*/) {
        return true;
    }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

}  // namespace platform
