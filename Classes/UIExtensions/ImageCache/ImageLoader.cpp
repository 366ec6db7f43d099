/*
 * Fetches, decodes and caches remote pictures. load tries the memory cache, then a cache file
 * decoded on the pool, then fetch. fetch either enqueues a job that calls load again with the
 * queue removed, or calls fetchData, decodes on the pool, writes the cache file there and reports
 * on the main queue. ImageLoadTarget wraps load so that only a target's latest load reaches its
 * callbacks.
 */
#include "UIExtensions/ImageCache/ImageLoader.h"

#include <atomic>

#include "Core/Log.h"
#include "Platform/Content/ImageDecoding.h"
#include "UIExtensions/ImageCache/RingImageCache.h"

namespace {

// Turns byte counts into a fraction; with no handler it returns none. When the total is unknown (0
// or less) nothing is reported, and the clamp keeps, say, 150 of 100 bytes at 1.0.
ApiSessionClient::ProgressHandler fractionOf(ImageLoader::Progress progress) {
    if (!progress) {
        return {};
    }
    return [progress = std::move(progress)](qint64 received, qint64 total) {
        if (total > 0) {
            progress(std::clamp(double(received) / double(total), 0.0, 1.0));
        }
    };
}

// Every result of a file read or fetch passes here: an error is logged at info level, then the
// completion, if any, runs.
void report(ImageLoader::Result result, const ImageLoader::Completion& completion) {
    if (result.error) {
        qCInfo(lcUi).noquote() << "no picture:" << result.error->message;
    }
    if (completion) {
        completion(std::move(result));
    }
}

// The picture fetched (in its turn of the load queue, when given), decoded
// on the pool within the decoding budget, and written to the cache there.
void fetch(const QString& url, const ImageLoader::Options& options,
           ImageLoader::Completion completion, ImageLoader::Progress progress) {
    // The queued job calls load again with the queue and wanted cleared, so the second pass
    // fetches directly instead of enqueueing again; with useCache it looks the cache up again
    // first.
    if (options.queue) {
        ImageLoader::Options direct = options;
        direct.queue.reset();
        direct.wanted = nullptr;
        options.queue->enqueue(
            [url, direct, completion = std::move(completion),
             progress = std::move(progress)](std::function<void()> finished) mutable {
                ImageLoader::load(
                    url, direct,
                    [completion = std::move(completion), finished](ImageLoader::Result result) {
                        // The slot is freed before the caller's completion runs, so the next
                        // waiting load starts whatever that completion does.
                        finished();
                        if (completion) {
                            completion(std::move(result));
                        }
                    },
                    std::move(progress));
            },
            options.wanted);
        return;
    }
    ImageLoader::fetchData(
        url,
        [url, useCache = options.useCache, completion = std::move(completion)](
            QByteArray bytes, std::optional<ApiError> error) mutable {
            // A failed fetch is not decoded: the result has a null picture and fromCache false.
            if (error) {
                report(ImageLoader::Result{platform::Image(), false, std::move(error)}, completion);
                return;
            }
            // Decoding a picture from the network may take long: it runs on
            // the pool, within the decoding budget, and the main queue ticks
            // meanwhile; so does writing it to the cache.
            auto stored = std::make_shared<std::atomic<bool>>(false);
            platform::ImageDecoding::PoolWork store;
            // Without useCache there is no store work, stored stays false and nothing is kept in
            // memory.
            if (useCache) {
                // The folder path is resolved here on the main thread; the pool only gets the path
                // string, the address and the original bytes.
                store = [folder = RingImageCache().cachePath(), url, bytes,
                         stored](const platform::Image& image) {
                    *stored = RingImageCache::storeFile(folder, url, image, bytes);
                };
            }
            platform::ImageDecoding::decode(
                std::move(bytes),
                [url, stored, completion = std::move(completion)](platform::Image image) mutable {
                    ImageLoader::Result result;
                    result.image = std::move(image);
                    // A null decode means the body arrived but is no picture or is over the
                    // budget, reported as unreadable with status 200.
                    if (result.image.isNull()) {
                        result.error = ApiError::unreadable(
                            QStringLiteral("the answer is not a picture, or too large"), 200);
                    } else if (*stored) {
                        RingImageCache().remember(result.image, url);
                    }
                    report(std::move(result), completion);
                },
                platform::DecodeBudget(), nullptr, std::move(store));
        },
        std::move(progress), options.maxBytes, options.headers);
}

}  // namespace

void ImageLoader::fetchData(const QString& url, DataCompletion completion, Progress progress,
                            qint64 maxBytes, const QList<QPair<QByteArray, QByteArray>>& headers) {
    // A blank address fails through the main queue rather than inside the call, so the completion
    // never runs before fetchData returns.
    if (url.trimmed().isEmpty()) {
        platform::MainQueue::instance().post([completion = std::move(completion)] {
            if (completion) {
                completion(QByteArray(), ApiError::transport(QStringLiteral("no address")));
            }
        });
        return;
    }
    ApiSessionClient::fetchBytes(
        url,
        [completion = std::move(completion)](QByteArray body, int, std::optional<ApiError> error) {
            if (completion) {
                completion(std::move(body), std::move(error));
            }
        },
        fractionOf(std::move(progress)), maxBytes, headers);
}

void ImageLoader::load(const QString& url, const Options& options, Completion completion,
                       Progress progress) {
    // Without the cache, neither memory nor files are looked at, and fetch writes nothing.
    if (!options.useCache) {
        fetch(url, options, std::move(completion), std::move(progress));
        return;
    }
    const RingImageCache cache;
    const platform::Image cached = cache.memoryImageForURL(url);
    // A memory hit completes synchronously and never waits in the load queue.
    if (!cached.isNull()) {
        if (completion) {
            completion(Result{cached, true, std::nullopt});
        }
        return;
    }
    // A picture kept in a file is decoded on the pool, as a fetched one: a
    // file that is no picture (any more) is fetched again.
    auto fromFile = std::make_shared<std::pair<Completion, Progress>>(std::move(completion),
                                                                      std::move(progress));
    const bool reading =
        cache.readInBackground(url, [url, options, fromFile](platform::Image image) {
            if (!image.isNull()) {
                finish(Result{std::move(image), true, std::nullopt}, fromFile->first);
                return;
            }
            // A cache file that is not a picture is fetched again, in its queue turn when a queue
            // is set.
            fetch(url, options, std::move(fromFile->first), std::move(fromFile->second));
        });
    if (!reading) {
        fetch(url, options, std::move(fromFile->first), std::move(fromFile->second));
    }
}

// Sends file-read results through the same logging and completion as fetched ones.
void ImageLoader::finish(Result result, const Completion& completion) {
    report(std::move(result), completion);
}

void ImageLoadTarget::load(const QString& url, const ImageLoader::Options& options,
                           ImageLoader::Completion completion, ImageLoader::Progress progress) {
    // Resetting the lifetime expires the previous token, so the earlier load's guarded progress
    // and completion are dropped.
    lifetime_.reset();
    const auto token = lifetime_.token();
    ImageLoader::Options own = options;
    // With a queue and no wanted test of the caller's, the fetch is dropped unsent at its turn
    // once this target has loaded something else or is gone.
    if (own.queue && !own.wanted) {
        own.wanted = [token] { return !token.expired(); };
    }
    // Progress is guarded only when given, so no handler reaches the loader when there was none.
    ImageLoader::load(url, own, platform::guarded(token, std::move(completion)),
                      progress
                          ? ImageLoader::Progress(platform::guarded(token, std::move(progress)))
                          : ImageLoader::Progress());
}
