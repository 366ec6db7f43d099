#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Fetches the bytes of a media file for the media cache. Called on the main
// thread; the completion runs once, on the main thread, with the bytes or
// none when the fetch failed or the body is larger than maxBytes.
class MediaFetcher {
  public:
    using Completion = std::function<void(std::optional<QByteArray> bytes)>;

    virtual ~MediaFetcher() = default;
    virtual void fetch(const QString& url, qint64 maxBytes, Completion completion) = 0;
};

// The app's fetcher: ApiSessionClient::fetchBytes, the one HTTP road, so the
// session headers reach the API host only and a body past the limit is cut
// off while it arrives.
class ApiMediaFetcher : public MediaFetcher {
  public:
    void fetch(const QString& url, qint64 maxBytes, Completion completion) override;
};
