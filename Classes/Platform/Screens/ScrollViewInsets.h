#pragma once

namespace platform {

class ScrollView;
class View;
class ViewController;

// What a screen's main scroll view needs to keep its content clear of the
// bars that lie over it: the top inset is the part of the scroll view under
// a shown navigation bar (a see-through bar lets the content run under it,
// an opaque one does not), the bottom inset the part under a shown tab bar.
// Applied through ScrollView::setAutomaticInsets, so insets a screen sets
// itself are kept. Containers pass the call on to the screen they show;
// a screen whose automaticallyAdjustsScrollViewInsets is off keeps its
// insets. Main thread only.
void updateScrollViewInsets(ViewController& screen);

// The screen's main scroll view: its view when that is one, else the view's
// first subview when that is one, else null.
ScrollView* mainScrollView(View* screenView);

}  // namespace platform
