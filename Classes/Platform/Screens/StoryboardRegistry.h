#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "Platform/Core/PlatformError.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/View.h"

namespace platform {

// What a look-up made: the object, or why there is none.
template <typename T>
struct Loaded {
    std::shared_ptr<T> value;
    std::optional<PlatformError> error;
    explicit operator bool() const { return value != nullptr; }
};

// Storyboards and nibs, built in code: a storyboard name with a scene
// identifier (or its initial scene), or a nib name, maps to a factory that
// builds the screen or the view (cell). Screens made in code without a nib
// are registered by their class name. The storyboard names come from the
// bundle ("storyboards.json"); their scenes are registered by the features.
// Asking for a name that is not there fails loudly: the answer carries a
// NotFound error and the miss is logged.
//
// Each screen, cell and feature registers itself in a function of its own,
// all of them called once at start. Those functions are declared
// [[gnu::cold]]: the compiler puts cold code in one place, so the start
// reads a few pages of code for them instead of one (and the pages read
// around it) in every screen's file.
class StoryboardRegistry {
  public:
    using ScreenFactory = std::function<ViewController::Ptr()>;
    using ViewFactory = std::function<View::Ptr()>;

    static StoryboardRegistry& shared();

    // The storyboard the application starts from (its settings name it).
    QString mainStoryboardName();
    QStringList storyboardNames();
    bool hasStoryboard(const QString& name);

    // A scene of a storyboard the bundle does not name is refused.
    std::optional<PlatformError> registerScene(const QString& storyboard, const QString& identifier,
                                               ScreenFactory factory);
    std::optional<PlatformError> registerInitialScene(const QString& storyboard,
                                                      ScreenFactory factory);
    Loaded<ViewController> instantiate(const QString& storyboard, const QString& identifier);
    Loaded<ViewController> instantiateInitial(const QString& storyboard);

    // Nibs: screens and views (cells, popups) named after their class.
    void registerScreenNib(const QString& name, ScreenFactory factory);
    void registerViewNib(const QString& name, ViewFactory factory);
    Loaded<ViewController> loadScreenNib(const QString& name);
    Loaded<View> loadViewNib(const QString& name);

    // Screens made in code by their plain initialiser, named after their class.
    void registerScreenClass(const QString& className, ScreenFactory factory);
    Loaded<ViewController> makeScreen(const QString& className);

    // Typed forms: the object must be of type T.
    template <typename T>
    Loaded<T> instantiateAs(const QString& storyboard, const QString& identifier) {
        return cast<T>(instantiate(storyboard, identifier));
    }
    template <typename T>
    Loaded<T> loadViewNibAs(const QString& name) {
        return cast<T>(loadViewNib(name));
    }
    template <typename T>
    Loaded<T> loadScreenNibAs(const QString& name) {
        return cast<T>(loadScreenNib(name));
    }

    // What is registered: scenes as (storyboard, identifier; empty for the
    // initial scene), screen nibs by name.
    QList<QPair<QString, QString>> registeredScenes() const;
    QStringList registeredScreenNibs() const { return screenNibs_.keys(); }
    QStringList registeredScreenClasses() const { return screenClasses_.keys(); }

    // Drops every registration (tests); the bundle's names are read again.
    void reset();

  private:
    StoryboardRegistry() = default;
    void loadNames();
    static PlatformError missing(const QString& what);
    template <typename T, typename U>
    static Loaded<T> cast(Loaded<U> loaded) {
        if (!loaded) {
            return {nullptr, loaded.error};
        }
        if (auto typed = std::dynamic_pointer_cast<T>(loaded.value)) {
            return {typed, std::nullopt};
        }
        return {nullptr, missing(QStringLiteral("object of the asked type behind that name"))};
    }

    bool namesLoaded_ = false;
    QString main_;
    QStringList storyboards_;
    QHash<QString, ScreenFactory> scenes_;  // "storyboard/identifier"; "" for initial
    QHash<QString, ScreenFactory> screenNibs_;
    QHash<QString, ViewFactory> viewNibs_;
    QHash<QString, ScreenFactory> screenClasses_;
};

}  // namespace platform
