#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

#include "Network/ApiError.h"
#include "Network/ApiSessionClient.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/Image.h"
#include "UIExtensions/ImageCache/ImageLoadQueue.h"

// The one road of the app for remote pictures: the picture at an address,
// from RingImageCache when it holds it, else fetched once through
// ApiSessionClient::fetchBytes (so the session headers only reach the API's
// own host, only http and https are fetched and the body has a size limit),
// decoded on a thread of the pool, only in the formats platform::Image::
// fromData reads and within the decoding budget (platform::DecodeBudget: an
// animation keeps the frames that fit), and written to the cache.
//
// Main thread only. A hit in the memory cache completes at once, inside
// load(); a picture in the cache's files is decoded on the pool (a file that
// is no picture is fetched again), and the cache's file of a fetched picture
// is written there too, before the completion: nothing is decoded or
// encoded on the main thread. A fetch or a file read completes once, as a
// task of the main queue, with a picture or an error
// (Transport: no answer, another scheme, too large, a status outside 2xx;
// UnreadableAnswer: the bytes are not a picture, or its first frame alone
// is beyond the budget). Completions are not bound
// to anyone: callers that go away before the answer use ImageLoadTarget, or
// wrap them with platform::guarded.
class ImageLoader {
  public:
    struct Options {
        bool useCache = true;  // look the picture up in the cache and keep it there
        qint64 maxBytes = ApiSessionClient::kDefaultFetchLimit;
        // Request headers of this load only (a cache hit sends nothing).
        QList<QPair<QByteArray, QByteArray>> headers;
        // A fetch waits its turn in this queue (a cache hit does not).
        std::shared_ptr<ImageLoadQueue> queue;
        // Asked when a queued fetch's turn comes: false drops it unsent.
        std::function<bool()> wanted;
    };
    struct Result {
        platform::Image image;  // null on failure
        bool fromCache = false;
        std::optional<ApiError> error;
    };
    using Completion = std::function<void(Result result)>;
    // The fraction of the body received so far, 0 to 1 (only when the answer
    // announces its length).
    using Progress = std::function<void(double fraction)>;
    using DataCompletion = std::function<void(QByteArray bytes, std::optional<ApiError> error)>;

    static void load(const QString& url, const Options& options, Completion completion,
                     Progress progress = {});
    // The bytes at the address, uncached and undecoded.
    static void fetchData(const QString& url, DataCompletion completion, Progress progress = {},
                          qint64 maxBytes = ApiSessionClient::kDefaultFetchLimit,
                          const QList<QPair<QByteArray, QByteArray>>& headers = {});

  private:
    static void finish(Result result, const Completion& completion);
};

// One place that shows one remote picture at a time (an avatar view, a
// cell's picture): each load supersedes the one before, whose progress and
// completion are then dropped, so a slower earlier answer never replaces a
// later picture. Destroying the target drops them too.
class ImageLoadTarget {
  public:
    void load(const QString& url, const ImageLoader::Options& options,
              ImageLoader::Completion completion, ImageLoader::Progress progress = {});
    // Drops the pending load, if any.
    void cancel() { lifetime_.reset(); }

  private:
    platform::Lifetime lifetime_;
};
