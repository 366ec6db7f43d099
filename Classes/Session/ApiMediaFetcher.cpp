#include "Network/ApiSessionClient.h"
#include "Session/MediaFetcher.h"

void ApiMediaFetcher::fetch(const QString& url, qint64 maxBytes, Completion completion) {
    ApiSessionClient::iniHeaders();
    ApiSessionClient::sharedClient().download(
        url, [maxBytes, completion = std::move(completion)](QByteArray body, int,
                                                            std::optional<ApiError> error) {
            if (error || body.size() > maxBytes) {
                completion(std::nullopt);
                return;
            }
            completion(std::move(body));
        });
}
