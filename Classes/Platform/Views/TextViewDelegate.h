#pragma once

#include <QString>

#include "Platform/Views/ScrollViewDelegate.h"

namespace platform {

class TextView;

// Questions and news of a text view's editing (and, as a scroll view, its
// scrolling); every call is optional. The text view does not own its delegate.
class TextViewDelegate : public ScrollViewDelegate {
  public:
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) {}
    // `location`/`length` in UTF-16 units; the return key sends "\n".
    virtual bool shouldChangeText(TextView&, int /*location*/, int /*length*/,
                                  const QString& /*replacement*/) {
        return true;
    }
    virtual void textViewDidChange(TextView&) {}
};

}  // namespace platform
