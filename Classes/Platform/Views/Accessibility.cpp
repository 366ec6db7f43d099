/*
 * Keeps accessibility identifiers in a process-wide table keyed by view address, and searches view
 * trees. Each entry holds a weak reference, so a destroyed view's name is ignored on lookup and
 * pruned on the next setIdentifier. Searches walk the tree depth first through collect, parent
 * before subviews, and skip hidden views together with everything below them. find and findByText
 * take the last match in that order.
 */
#include "Platform/Views/Accessibility.h"

#include <map>
#include <memory>

#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/View.h"

namespace platform {

namespace {

// Keyed by address; the weak reference tells a reused address apart.
struct Entry {
    std::weak_ptr<View> view;
    QString identifier;
};

std::map<const View*, Entry>& names() {
    static std::map<const View*, Entry> table;
    return table;
}

// Runs before each insertion so that dead entries do not pile up. Entries are dropped only here,
// not when a view is destroyed.
void prune() {
    std::erase_if(names(), [](const auto& pair) { return pair.second.view.expired(); });
}

void collect(View& view, const std::function<bool(View&)>& matches, std::vector<View*>& out) {
    // A hidden view hides its subtree too, so nothing below it is searched.
    if (view.isHidden()) {
        return;
    }
    if (matches(view)) {
        out.push_back(&view);
    }
    for (const auto& sub : view.subviews()) {
        collect(*sub, matches, out);
    }
}

}  // namespace

void Accessibility::setIdentifier(View& view, const QString& identifier) {
    prune();
    // weak_from_this needs the view to be owned by a shared_ptr. Otherwise the weak reference is
    // empty and the identifier never reads back.
    names()[&view] = Entry{view.weak_from_this(), identifier};
}

QString Accessibility::identifier(const View& view) {
    auto it = names().find(&view);
    if (it == names().end()) {
        return {};
    }
    auto alive = it->second.view.lock();
    // The address alone is not enough. A new view at a freed address would otherwise inherit the
    // old name, so the live object must be this very view.
    return alive.get() == &view ? it->second.identifier : QString();
}

std::vector<View*> Accessibility::findAll(View& root, const std::function<bool(View&)>& matches) {
    std::vector<View*> out;
    collect(root, matches, out);
    return out;
}

View* Accessibility::find(View& root, const QString& identifier) {
    const auto all =
        findAll(root, [&](View& v) { return Accessibility::identifier(v) == identifier; });
    // When several views share an identifier, the last one visited wins.
    return all.empty() ? nullptr : all.back();
}

QString Accessibility::textOf(View& view) {
    if (auto* label = dynamic_cast<Label*>(&view)) {
        return label->text();
    }
    if (auto* button = dynamic_cast<Button*>(&view)) {
        return button->currentTitle();
    }
    return {};
}

View* Accessibility::findByText(View& root, const QString& text) {
    const auto all = findAll(root, [&](View& v) {
        // A button's title label belongs to the button: report the button.
        if (dynamic_cast<Label*>(&v) && v.superview() && dynamic_cast<Button*>(v.superview())) {
            return false;
        }
        // A button titled "OK" is therefore found as the button, not as its inner label with the
        // same text.
        return textOf(v) == text;
    });
    return all.empty() ? nullptr : all.back();
}

}  // namespace platform
