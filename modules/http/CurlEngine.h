#pragma once

#include <QObject>
#include <QTimer>

#include <map>
#include <memory>
#include <set>

#include "Network/HttpModule.h"

// HTTP exchanges on libcurl's multi interface, driven by the main run loop
// (socket notifiers and one timer): no thread of its own, nothing blocks.
//
// A request that changes something (POST, DELETE, uploads) is sent exactly
// once. libcurl only ever repeats a request on its own when a reused
// connection turns out closed before any answer; such a request opens a
// fresh connection and closes it afterwards, so when the server drops it
// unanswered it fails instead of reaching the server again. A GET takes a
// kept connection from libcurl's cache (HTTP/2 connections to a TLS server
// carry several at once); when the server closed that connection, libcurl
// asks again on a fresh one and the handler still runs once. No redirects
// are followed, only http and https are spoken, no proxy is used, and
// compressed answers are unpacked.
//
// Lives on the main thread. The handler of a transfer runs once, from the
// run loop (never inside start()), unless the transfer was cancelled first.
class CurlEngine : public QObject, public HttpEngine {
  public:
    // Idle connections kept for later transfers, at most.
    static constexpr long kKeptConnections = 128;
    // How long the kept connections stay watched once the last transfer is
    // done (see unwatch() in the source).
    static constexpr int kIdleWatchMs = 250;

    CurlEngine();
    ~CurlEngine() override;

    void start(quint64 id, const HttpRequest& request, Handler handler) override;
    void cancel(quint64 id) override;

  private:
    struct Transfer;
    struct Watch;
    static int onSocket(void* easy, int socket, int what, void* self, void* socketData);
    static int onTimer(void* multi, long milliseconds, void* self);
    static int onClose(void* self, int socket);
    static size_t onData(char* data, size_t size, size_t count, void* transfer);
    void reportProgress();
    void watch(int socket, int what);
    void unwatch(int socket);
    void quiet(int socket);
    void rest();
    void act(int socket, int flags);
    void drive(int socket, int flags);
    void collect();
    void release(Transfer& transfer);

    // Rounds of one run-loop turn that start transfers its handlers began.
    static constexpr int kTurnRounds = 4;

    void* multi_ = nullptr;
    quint64 started_ = 0;  // transfers started so far
    QTimer timer_;
    QTimer idle_;  // runs while no transfer is left, until rest()
    std::map<quint64, std::unique_ptr<Transfer>> transfers_;
    std::map<int, std::unique_ptr<Watch>> sockets_;
    std::set<quint64> moved_;  // transfers with a progress report due
};
