#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "Network/HttpModule.h"

// HTTP exchanges for ApiSessionClient. The exchanges themselves run in the
// HTTP module (libvelamor-http.so, the code linking libcurl, see
// modules/http/CurlEngine.h for how they go on the wire), which this loads
// through platform::ModuleLoader when the first exchange starts, so that a
// start-up loads neither the module nor libcurl.
//
// Before the window attached to platform::Application has painted its first
// frame, an exchange waits: once that frame is on screen (the module loaded
// if it is not yet) the waiting exchanges start, each once, in the order
// they were asked for. With no window attached, once the first frame is
// painted, or once the window is destroyed before painting it while the app
// is not terminated, an exchange starts at once. A waiting exchange counts as active and can be
// cancelled like any other; it never reaches the server then.
//
// When the module cannot be loaded, each exchange fails (the error names
// the module's problem) and the next one tries to load it again.
//
// Lives on the main thread. The handler of a transfer runs once, from the
// run loop (never inside start()), unless the transfer was cancelled first.
class CurlTransport : public QObject {
    Q_OBJECT
  public:
    using Request = HttpRequest;
    using Response = HttpResponse;
    using Handler = std::function<void(Response)>;
    using TransferId = quint64;

    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    TransferId start(const Request& request, Handler handler);
    // Stops a transfer; its handler never runs. Unknown ids are ignored.
    void cancel(TransferId id);
    // Transfers started and not yet answered, the waiting ones included.
    int activeTransfers() const { return static_cast<int>(waiting_.size() + running_.size()); }
    // Transfers held back until the first frame is painted.
    int waitingTransfers() const { return static_cast<int>(waiting_.size()); }

    // True when a header value would change the shape of the request on the
    // wire (a line break, NUL or other control character; a tab is text).
    static bool isSafeHeaderValue(const QByteArray& value);
    static bool isSafeHeaderName(const QByteArray& name);

  private:
    struct Waiting {
        Request request;
        Handler handler;
    };
    // True while the attached window has not painted its first frame.
    static bool firstFrameOutstanding();
    void startWaiting();
    void launch(TransferId id, const Request& request, Handler handler);
    void failLater(TransferId id, Handler handler, const QString& why);

    std::unique_ptr<HttpEngine> engine_;
    TransferId nextId_ = 1;
    std::map<TransferId, Waiting> waiting_;  // in the order asked for
    std::set<TransferId> running_;
    // The window whose destruction starts the waiting transfers.
    QPointer<QObject> watchedWindow_;
};
