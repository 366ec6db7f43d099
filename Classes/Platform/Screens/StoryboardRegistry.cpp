/*
 * Keeps the process-wide tables that map storyboard scenes, nib names and screen class names to
 * factories, and runs those factories on request. The storyboard list and main name are read from
 * the bundle's storyboards.json on the first storyboard query. Both registering and instantiating
 * a scene check the storyboard against that list. Every failed look-up goes through missing, which
 * logs a critical line and returns a NotFound error, so callers get a Loaded with a null value and
 * the reason.
 */
#include "Platform/Screens/StoryboardRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Core/Log.h"
#include "Platform/Core/Bundle.h"

namespace platform {

namespace {

// Scenes share one hash under this key. The initial scene uses an empty identifier, so storyboard
// "Main" with no identifier gives "Main/".
QString sceneKey(const QString& storyboard, const QString& identifier) {
    return storyboard + QLatin1Char('/') + identifier;
}

}  // namespace

StoryboardRegistry& StoryboardRegistry::shared() {
    static StoryboardRegistry* registry = new StoryboardRegistry();  // lives for the process
    return *registry;
}

PlatformError StoryboardRegistry::missing(const QString& what) {
    qCCritical(lcUi).noquote() << "storyboards: there is no" << what;
    return PlatformError::make(PlatformError::Kind::NotFound, QStringLiteral("no %1").arg(what));
}

void StoryboardRegistry::loadNames() {
    // The flag is set before the file is read, so a missing bundle file is tried only once until
    // reset. After such a failure the lists stay empty and every storyboard check fails.
    if (namesLoaded_) {
        return;
    }
    namesLoaded_ = true;
    const Bundle::Text text =
        Bundle::readText(QStringLiteral("storyboards"), QStringLiteral("json"));
    if (text.error) {
        qCCritical(lcUi).noquote()
            << "storyboards: the bundle names none:" << text.error->description;
        return;
    }
    // Malformed JSON gives an empty object here, so main_ ends up empty and no storyboards are
    // listed, with nothing logged.
    const QJsonObject root = QJsonDocument::fromJson(text.text.toUtf8()).object();
    main_ = root.value(QStringLiteral("main")).toString();
    for (const QJsonValue name : root.value(QStringLiteral("storyboards")).toArray()) {
        storyboards_.append(name.toString());
    }
}

QString StoryboardRegistry::mainStoryboardName() {
    loadNames();
    return main_;
}

QStringList StoryboardRegistry::storyboardNames() {
    loadNames();
    return storyboards_;
}

bool StoryboardRegistry::hasStoryboard(const QString& name) {
    loadNames();
    return storyboards_.contains(name);
}

std::optional<PlatformError> StoryboardRegistry::registerScene(const QString& storyboard,
                                                               const QString& identifier,
                                                               ScreenFactory factory) {
    if (!hasStoryboard(storyboard)) {
        return missing(QStringLiteral("storyboard \"%1\"").arg(storyboard));
    }
    // QHash::emplace replaces a value already stored under the same key, so registering a scene
    // twice keeps the later factory.
    scenes_.emplace(sceneKey(storyboard, identifier), std::move(factory));
    return std::nullopt;
}

std::optional<PlatformError> StoryboardRegistry::registerInitialScene(const QString& storyboard,
                                                                      ScreenFactory factory) {
    return registerScene(storyboard, QString(), std::move(factory));
}

Loaded<ViewController> StoryboardRegistry::instantiate(const QString& storyboard,
                                                       const QString& identifier) {
    if (!hasStoryboard(storyboard)) {
        return {nullptr, missing(QStringLiteral("storyboard \"%1\"").arg(storyboard))};
    }
    const auto it = scenes_.constFind(sceneKey(storyboard, identifier));
    // An entry whose factory is empty counts as missing, the same as no entry at all.
    if (it == scenes_.constEnd() || !*it) {
        const QString scene = identifier.isEmpty() ? QStringLiteral("initial scene")
                                                   : QStringLiteral("scene \"%1\"").arg(identifier);
        return {nullptr, missing(QStringLiteral("%1 in storyboard \"%2\"").arg(scene, storyboard))};
    }
    // The factory runs on every call, so each instantiate builds a fresh screen rather than
    // returning a shared one.
    ViewController::Ptr screen = (*it)();
    if (!screen) {
        return {
            nullptr,
            missing(QStringLiteral("screen made by \"%1\"").arg(sceneKey(storyboard, identifier)))};
    }
    // Screens from storyboard scenes and screen nibs are flagged as made from a nib. Screens from
    // makeScreen are not flagged.
    screen->setMadeFromNib(true);
    return {screen, std::nullopt};
}

Loaded<ViewController> StoryboardRegistry::instantiateInitial(const QString& storyboard) {
    return instantiate(storyboard, QString());
}

void StoryboardRegistry::registerScreenNib(const QString& name, ScreenFactory factory) {
    screenNibs_.emplace(name, std::move(factory));
}

void StoryboardRegistry::registerViewNib(const QString& name, ViewFactory factory) {
    viewNibs_.emplace(name, std::move(factory));
}

Loaded<ViewController> StoryboardRegistry::loadScreenNib(const QString& name) {
    const auto it = screenNibs_.constFind(name);
    if (it == screenNibs_.constEnd() || !*it) {
        return {nullptr, missing(QStringLiteral("nib \"%1\"").arg(name))};
    }
    ViewController::Ptr screen = (*it)();
    if (!screen) {
        return {nullptr, missing(QStringLiteral("screen made by nib \"%1\"").arg(name))};
    }
    screen->setMadeFromNib(true);
    return {screen, std::nullopt};
}

Loaded<View> StoryboardRegistry::loadViewNib(const QString& name) {
    const auto it = viewNibs_.constFind(name);
    if (it == viewNibs_.constEnd() || !*it) {
        return {nullptr, missing(QStringLiteral("nib \"%1\"").arg(name))};
    }
    View::Ptr view = (*it)();
    if (!view) {
        return {nullptr, missing(QStringLiteral("view made by nib \"%1\"").arg(name))};
    }
    // A view from a view nib gets awakeFromNibTree before it is handed back, so the caller
    // receives it already woken.
    view->awakeFromNibTree();
    return {view, std::nullopt};
}

void StoryboardRegistry::registerScreenClass(const QString& className, ScreenFactory factory) {
    screenClasses_.emplace(className, std::move(factory));
}

Loaded<ViewController> StoryboardRegistry::makeScreen(const QString& className) {
    const auto it = screenClasses_.constFind(className);
    if (it == screenClasses_.constEnd() || !*it) {
        return {nullptr, missing(QStringLiteral("screen class \"%1\"").arg(className))};
    }
    ViewController::Ptr screen = (*it)();
    if (!screen) {
        return {nullptr, missing(QStringLiteral("screen made by class \"%1\"").arg(className))};
    }
    return {screen, std::nullopt};
}

QList<QPair<QString, QString>> StoryboardRegistry::registeredScenes() const {
    QList<QPair<QString, QString>> out;
    for (auto it = scenes_.constBegin(); it != scenes_.constEnd(); ++it) {
        // The split is at the first slash. Key "Main/" gives ("Main", "") for the initial scene,
        // and "Main/a/b" gives ("Main", "a/b").
        const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
        out.append({it.key().left(slash), it.key().mid(slash + 1)});
    }
    // Pairs sort by storyboard, then by identifier, so an initial scene (empty identifier) comes
    // first within its storyboard.
    std::sort(out.begin(), out.end());
    return out;
}

void StoryboardRegistry::reset() {
    namesLoaded_ = false;
    main_.clear();
    storyboards_.clear();
    scenes_.clear();
    screenNibs_.clear();
    viewNibs_.clear();
    screenClasses_.clear();
}

}  // namespace platform
