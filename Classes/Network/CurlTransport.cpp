/*
 * Holds transfers back while the attached window has yet to paint its first frame, then launches
 * them in id order through an engine made on first use from the HTTP module. An active id sits in
 * waiting_ or running_; the engine's completion removes it before calling the handler. A failed
 * load reaches the handler through the main queue instead.
 */
#include "Network/CurlTransport.h"

#include <QPointer>

#include <utility>

#include "Platform/Core/Application.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Core/ModuleLoader.h"

CurlTransport::CurlTransport() = default;

CurlTransport::~CurlTransport() {
    // Cancels what is on the wire; no handler runs any more.
    engine_.reset();
}

bool CurlTransport::isSafeHeaderValue(const QByteArray& value) {
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        // Tab (0x09) passes; other bytes below 0x20 and DEL fail, so "a\r\nb" is rejected at the
        // carriage return. Bytes from 0x80 up pass.
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

bool CurlTransport::isSafeHeaderName(const QByteArray& name) {
    if (name.isEmpty()) {
        return false;
    }
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Empty names, space, control bytes, DEL, bytes from 0x80 up, ':' and ';' all fail; "X-Id"
        // passes.
        if (byte <= 0x20 || byte >= 0x7F || c == ':' || c == ';') {
            return false;
        }
    }
    return true;
}

bool CurlTransport::firstFrameOutstanding() {
    const platform::Application& application = platform::Application::shared();
    return application.window() != nullptr && !application.hasPaintedFirstFrame();
}

CurlTransport::TransferId CurlTransport::start(const Request& request, Handler handler) {
    // Ids count up from 1, so cancel() with an id never handed out matches nothing.
    const TransferId id = nextId_++;
    if (firstFrameOutstanding()) {
        waiting_.emplace(id, Waiting{request, std::move(handler)});
        // One task per waiting transfer: a task dropped by
        // Application::reset() leaves the later ones to start the queue.
        platform::Application& application = platform::Application::shared();
        application.whenFirstFramePainted([self = QPointer<CurlTransport>(this)] {
            if (self) {
                self->startWaiting();
            }
        });
        // A window gone before its first frame holds nothing back any more,
        // unless the app is ending with it. One watch per window.
        if (watchedWindow_ != application.window()) {
            watchedWindow_ = application.window();
            connect(watchedWindow_, &QObject::destroyed, this, [this] {
                if (!platform::Application::shared().isTerminated()) {
                    startWaiting();
                }
            });
        }
        return id;
    }
    // Any transfer still waiting was asked for earlier and goes first.
    startWaiting();
    launch(id, request, std::move(handler));
    return id;
}

void CurlTransport::startWaiting() {
    // Swapping the map out first means a start() reached from inside a launch cannot launch the
    // same entry twice; the map's ascending keys give the order asked for.
    std::map<TransferId, Waiting> waiting = std::exchange(waiting_, {});
    for (auto& [id, transfer] : waiting) {
        launch(id, transfer.request, std::move(transfer.handler));
    }
}

void CurlTransport::launch(TransferId id, const Request& request, Handler handler) {
    // The engine is made once; when the module yields none, engine_ stays null and the next launch
    // tries again.
    if (!engine_) {
        std::optional<platform::ModuleError> error;
        if (const HttpModule* module = platform::ModuleLoader::table<HttpModule>(&error)) {
            engine_ = module->make();
        }
        if (!engine_) {
            // Posted rather than called, so the handler never runs inside start().
            failLater(id, std::move(handler),
                      QStringLiteral("HTTP is not available: %1")
                          .arg(error ? error->description : QStringLiteral("no engine")));
            return;
        }
    }
    // Registered before the engine starts, so cancel() finds it at once.
    running_.insert(id);
    engine_->start(id, request, [this, id, handler = std::move(handler)](Response response) {
        running_.erase(id);
        if (handler) {
            handler(std::move(response));
        }
    });
}

void CurlTransport::failLater(TransferId id, Handler handler, const QString& why) {
    // Marked running so cancel() can remove it; the posted task then finds nothing to erase and
    // skips the handler.
    running_.insert(id);
    platform::MainQueue::instance().post(
        [self = QPointer<CurlTransport>(this), id, handler = std::move(handler), why] {
            if (!self || self->running_.erase(id) == 0) {
                return;  // cancelled
            }
            Response response;
            response.error = why;
            if (handler) {
                handler(std::move(response));
            }
        });
}

void CurlTransport::cancel(TransferId id) {
    // A waiting transfer never reached the engine, so dropping it is enough.
    if (waiting_.erase(id) > 0) {
        return;
    }
    if (running_.erase(id) > 0 && engine_) {
        engine_->cancel(id);
    }
}
