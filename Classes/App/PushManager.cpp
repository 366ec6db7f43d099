/*
 * Uploads whichever of the client id and the device token are known, in one request, and logs
 * either the answer's reason or the failure.
 */
#include "App/PushManager.h"

#include "Core/Log.h"
#include "Models/ModeBase.h"
#include "Network/HttpClientUtil.h"

PushManager& PushManager::share() {
    static PushManager* instance = new PushManager();  // lives for the whole process
    return *instance;
}

void PushManager::updateClientId() {
    Parameters parameters;
    // With neither value known, the request still goes out with no parameters.
    if (clientId_) {
        parameters.insert(QStringLiteral("client_no"), *clientId_);
    }
    if (deviceToken_) {
        parameters.insert(QStringLiteral("device_token"), *deviceToken_);
    }
    qCInfo(lcApp).noquote() << "push: uploading" << Log::maskedParameters(parameters);
    HttpClientUtil::updateClientId(
        parameters, [](std::optional<ModeBase> record, std::optional<ApiError> error) {
            if (error) {
                qCInfo(lcApp).noquote() << "push: upload failed:" << error->message;
                return;
            }
            // A success without a decoded record is not logged.
            if (record) {
                qCInfo(lcApp).noquote() << "result=" + record->error_reason;
            }
        });
}
