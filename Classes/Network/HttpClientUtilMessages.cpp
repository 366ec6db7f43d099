// HttpClientUtil: notices, conversations and the voice greeting.

#include "Models/Notices/ModeNotifies.h"
#include "Models/ModeBase.h"
#include "Network/Constants.h"
#include "Network/HttpClientUtil.h"
#include "Network/HttpClientUtilSupport.h"
#include "Models/Messages/ModeMessages.h"
#include "Models/Messages/ModeMessagesUser.h"
#include "Models/Messages/ModeRingMsg.h"
#include "Models/Questions/ModeYFShow.h"

using Method = ApiSessionClient::Method;

void HttpClientUtil::getNotifies(Parameters& parameters, Completion<ModeNotifies> completion) {
    // A signed GET whose paging or filter keys are whatever the caller put in the dictionary.
    ApiSessionClient::send<ModeNotifies>(Method::Get, Constants::get_API_NOTIFIES(), parameters,
                                         std::move(completion));
}

void HttpClientUtil::getMessages(Parameters& parameters, Completion<ModeMessages> completion) {
    // Conversation list. getChatMessages below reads the messages of one conversation from its own
    // address.
    ApiSessionClient::send<ModeMessages>(Method::Get, Constants::get_API_MESSAGES(), parameters,
                                         std::move(completion));
}

void HttpClientUtil::getChatMessages(Parameters& parameters,
                                     Completion<ModeMessagesUser> completion) {
    ApiSessionClient::send<ModeMessagesUser>(Method::Get, Constants::get_API_MESSAGES_USER_GET(),
                                             parameters, std::move(completion));
}

void HttpClientUtil::chat(Parameters& parameters, Completion<ModeMessagesUser> completion) {
    // Posts to the chat address. sendGifts and sendImageAndAudio use the same address but decode
    // other answer types.
    ApiSessionClient::send<ModeMessagesUser>(Method::Post, Constants::get_API_MESSAGES_CHAT(),
                                             parameters, std::move(completion));
}

void HttpClientUtil::deleteChatMessage(Parameters& parameters, Completion<ModeBase> completion) {
    // Deletes one message with a signed POST whose dictionary names it, unlike deleteMessages,
    // which puts the id in the path.
    ApiSessionClient::send<ModeBase>(Method::Post, Constants::get_API_DELETEMESSAGE(), parameters,
                                     std::move(completion));
}

void HttpClientUtil::deleteMessages(Parameters& parameters, Completion<ModeBase> completion) {
    // The "uid" text becomes the path segment, and an empty or all-dot uid is refused without
    // sending. The dictionary, "uid" included, is still passed along.
    const QString uid = Util::parameterText(parameters.value(QStringLiteral("uid")));
    httpclientutil::sendToId<ModeBase>(Method::Delete, Constants::get_API_DELETE_MESSAGES(), uid,
                                       parameters, std::move(completion));
}

void HttpClientUtil::getVoiceRingMessages(Parameters& parameters,
                                          Completion<ModeRingMsg> completion) {
    // Reads the greeting with a GET. setVoiceRingMessage uploads to this same address.
    ApiSessionClient::send<ModeRingMsg>(Method::Get, Constants::get_API_VoiceRingMsg(), parameters,
                                        std::move(completion));
}

void HttpClientUtil::sendPushNotfication(Parameters& parameters,
                                         Completion<ModeYFShow> completion) {
    // The answer is decoded as a ModeYFShow, the same type the question show and answer calls use.
    ApiSessionClient::send<ModeYFShow>(Method::Post, Constants::get_API_PUSHNOTFICATION(),
                                       parameters, std::move(completion));
}
