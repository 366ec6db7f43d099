// HttpClientUtil: destiny questions and gifts.

#include "Models/ModeBase.h"
#include "Network/Constants.h"
#include "Network/HttpClientUtil.h"
#include "Network/HttpClientUtilSupport.h"
#include "Models/Gifts/ModeGiftDesc.h"
#include "Models/Gifts/ModeGiftMsg.h"
#include "Models/Gifts/ModeMyGiftList.h"
#include "Models/Gifts/ModeSendGiftList.h"
#include "Models/Gifts/ModeShopGiftList.h"
#include "Models/Gifts/ModeUnpackGift.h"
#include "Models/Questions/ModeMatch_Question.h"
#include "Models/Questions/ModeQuesAndQuesType.h"
#include "Models/Questions/ModeQuestionCategoryList.h"
#include "Models/Questions/ModeYFShow.h"

using Method = ApiSessionClient::Method;

void HttpClientUtil::getSendQuestion(Parameters& parameters,
                                     Completion<ModeMatch_Question> completion) {
    // This is a POST despite the "get" name, and its answer is decoded as a ModeMatch_Question.
    ApiSessionClient::send<ModeMatch_Question>(
        Method::Post, Constants::get_API_Match_SendQuestion(), parameters, std::move(completion));
}

void HttpClientUtil::getQuesAndQuesCategory(Completion<ModeQuesAndQuesType> completion) {
    // No caller dictionary is taken, so only what send itself adds goes out. The tagged overload
    // does the same.
    Parameters parameters;
    ApiSessionClient::send<ModeQuesAndQuesType>(Method::Get, Constants::get_API_QUES_QUESTYPE(),
                                                parameters, std::move(completion));
}

void HttpClientUtil::getQuesCategoryList(Parameters& parameters,
                                         Completion<ModeQuestionCategoryList> completion) {
    // Categories are listed by GET; the caller's dictionary chooses which ones.
    ApiSessionClient::send<ModeQuestionCategoryList>(Method::Get, Constants::get_API_QUESCATEGORY(),
                                                     parameters, std::move(completion));
}

void HttpClientUtil::saveQuestion(Parameters& parameters, Completion<ModeBase> completion) {
    // A signed POST answered with a bare ModeBase, so the caller only learns whether it worked.
    ApiSessionClient::send<ModeBase>(Method::Post, Constants::get_API_SAVEQUESTION(), parameters,
                                     std::move(completion));
}

void HttpClientUtil::getMatch_questions_show(Parameters& parameters,
                                             Completion<ModeYFShow> completion) {
    // Show and answer share the ModeYFShow answer type. Show is a GET, and the answer below is a
    // POST.
    ApiSessionClient::send<ModeYFShow>(Method::Get, Constants::get_API_Match_Questions_Show(),
                                       parameters, std::move(completion));
}

void HttpClientUtil::getMatch_questions_answer(Parameters& parameters,
                                               Completion<ModeYFShow> completion) {
    ApiSessionClient::send<ModeYFShow>(Method::Post, Constants::get_API_Match_Questions_Answer(),
                                       parameters, std::move(completion));
}

void HttpClientUtil::getShopGifts(Parameters& parameters, Completion<ModeShopGiftList> completion) {
    // The shop list is read by GET from the gifts address, which getGiftDesc also builds on.
    ApiSessionClient::send<ModeShopGiftList>(Method::Get, Constants::get_API_GIFTS(), parameters,
                                             std::move(completion));
}

void HttpClientUtil::getUsersGifts(Parameters& parameters, Completion<ModeMyGiftList> completion) {
    // Received and sent gifts use the same address. Only the caller's parameters and the decoded
    // type differ.
    ApiSessionClient::send<ModeMyGiftList>(Method::Get, Constants::get_API_USERSGIFTS(), parameters,
                                           std::move(completion));
}

void HttpClientUtil::getUserSendGifts(Parameters& parameters,
                                      Completion<ModeSendGiftList> completion) {
    // The same GET as getUsersGifts, decoded as a ModeSendGiftList instead.
    ApiSessionClient::send<ModeSendGiftList>(Method::Get, Constants::get_API_USERSGIFTS(),
                                             parameters, std::move(completion));
}

void HttpClientUtil::sendGifts(Parameters& parameters, Completion<ModeGiftMsg> completion) {
    // Gifts go through the chat address as a POST, and the outcome is logged under "_data ="
    // before the completion runs.
    ApiSessionClient::send<ModeGiftMsg>(
        Method::Post, Constants::get_API_MESSAGES_CHAT(), parameters,
        httpclientutil::loggedBefore<ModeGiftMsg>("_data =", std::move(completion)));
}

void HttpClientUtil::OpenGift(Parameters& parameters, Completion<ModeUnpackGift> completion) {
    // The outcome is logged under "_data =" before the completion gets the ModeUnpackGift.
    ApiSessionClient::send<ModeUnpackGift>(
        Method::Post, Constants::get_API_UNPACKGIFT(), parameters,
        httpclientutil::loggedBefore<ModeUnpackGift>("_data =", std::move(completion)));
}

void HttpClientUtil::getGiftDesc(const QString& giftId, Completion<ModeGiftDesc> completion) {
    Parameters parameters;
    // A '/' is added because sendToId appends only the encoded id. For example, giftId "12" gives
    // the gifts address, then "/", then "12". An id of "" or ".." is refused with an error and
    // nothing is sent.
    httpclientutil::sendToId<ModeGiftDesc>(Method::Get,
                                           Constants::get_API_GIFTS() + QLatin1Char('/'), giftId,
                                           parameters, std::move(completion));
}
