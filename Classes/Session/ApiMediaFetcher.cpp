/*
 * Adapts ApiSessionClient::fetchBytes to the fetcher's completion: the body when no error came,
 * otherwise nothing, with the byte cap passed along.
 */
#include "Network/ApiSessionClient.h"
#include "Session/MediaFetcher.h"

void ApiMediaFetcher::fetch(const QString& url, qint64 maxBytes, Completion completion) {
    ApiSessionClient::fetchBytes(
        url,
        [completion = std::move(completion)](QByteArray body, int, std::optional<ApiError> error) {
            if (error) {
                completion(std::nullopt);
                return;
            }
            completion(std::move(body));
        },
        {}, maxBytes);
}
