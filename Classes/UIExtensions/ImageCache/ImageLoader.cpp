#include "UIExtensions/ImageCache/ImageLoader.h"

#include "Core/Log.h"
#include "UIExtensions/ImageCache/RingImageCache.h"

namespace {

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

}  // namespace

void ImageLoader::fetchData(const QString& url, DataCompletion completion, Progress progress,
                            qint64 maxBytes, const QList<QPair<QByteArray, QByteArray>>& headers) {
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
    if (options.useCache) {
        const platform::Image cached = RingImageCache().getImageForURL(url);
        if (!cached.isNull()) {
            if (completion) {
                completion(Result{cached, true, std::nullopt});
            }
            return;
        }
    }
    if (options.queue) {
        Options direct = options;
        direct.queue.reset();
        direct.wanted = nullptr;
        options.queue->enqueue(
            [url, direct, completion = std::move(completion),
             progress = std::move(progress)](std::function<void()> finished) mutable {
                load(
                    url, direct,
                    [completion = std::move(completion), finished](Result result) {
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
    fetchData(
        url,
        [url, useCache = options.useCache, completion = std::move(completion)](
            QByteArray bytes, std::optional<ApiError> error) mutable {
            if (error) {
                finish(Result{platform::Image(), false, std::move(error)}, completion);
                return;
            }
            // Decoding a picture from the network may take long: it runs on
            // the pool, within the decoding budget, and the main queue ticks
            // meanwhile.
            platform::Image::decodeInBackground(
                std::move(bytes),
                [url, useCache, completion = std::move(completion)](platform::Image image) mutable {
                    Result result;
                    result.image = std::move(image);
                    if (result.image.isNull()) {
                        result.error = ApiError::unreadable(
                            QStringLiteral("the answer is not a picture, or too large"), 200);
                    } else if (useCache) {
                        RingImageCache().setImage(result.image, url);
                    }
                    finish(std::move(result), completion);
                });
        },
        std::move(progress), options.maxBytes, options.headers);
}

void ImageLoader::finish(Result result, const Completion& completion) {
    if (result.error) {
        qCInfo(lcUi).noquote() << "no picture:" << result.error->message;
    }
    if (completion) {
        completion(std::move(result));
    }
}

void ImageLoadTarget::load(const QString& url, const ImageLoader::Options& options,
                           ImageLoader::Completion completion, ImageLoader::Progress progress) {
    lifetime_.reset();
    const auto token = lifetime_.token();
    ImageLoader::Options own = options;
    if (own.queue && !own.wanted) {
        own.wanted = [token] { return !token.expired(); };
    }
    ImageLoader::load(url, own, platform::guarded(token, std::move(completion)),
                      progress
                          ? ImageLoader::Progress(platform::guarded(token, std::move(progress)))
                          : ImageLoader::Progress());
}
