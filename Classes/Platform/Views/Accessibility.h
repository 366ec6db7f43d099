#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace platform {

class View;

// Names views for tests and tools: an accessibility identifier per view, and
// look-ups in a view tree by identifier or by the text a view shows (a
// label's text, a button's current title).
class Accessibility {
  public:
    static void setIdentifier(View& view, const QString& identifier);
    static QString identifier(const View& view);

    // Depth first, front-most last; hidden views are skipped.
    static View* find(View& root, const QString& identifier);
    static View* findByText(View& root, const QString& text);
    static std::vector<View*> findAll(View& root, const std::function<bool(View&)>& matches);
    // What the view shows as text (empty for other views).
    static QString textOf(View& view);
};

}  // namespace platform
