#pragma once

// The service's endpoints, written once. Two tables, read through X-macros:
//
// VELAMOR_ADDRESSES(ADDRESS): ADDRESS(getter, path) for every address of the
// service. Constants declares and defines one getter per row
// (Constants::getter() is the API base URL followed by the path). A path
// ending in '/' takes an id that the operation appends as one path segment.
//
// VELAMOR_OPERATIONS(ACTION, READ, WRITE): one row for every operation of
// HttpClientUtil of the usual shape
//     static void name(Parameters& parameters, Completion<Record> completion);
// which sends the caller's parameters to the row's address and decodes the
// answer into Record:
//     ACTION(name, method, getter, Record, way...)
// for an operation whose answer no held record keeps (Util/HeldRecords.cpp
// says why), and
//     READ(name, Tag, method, getter, Record, way...)
//     WRITE(name, Tag, method, getter, Record, way...)
// for a read or a write of the held record held::Tag (Util/HeldRecords.h),
// whose operation takes the ticket its record's order hands out first:
//     static void name(Read<held::Tag> read, Parameters& parameters, ...);
// The optional last columns describe the way it goes (see httpclientutil::Way
// in HttpClientUtil.cpp): keys the operation adds (.adds), a diagnostic label
// logged with the outcome (.log), and whether the parameters are signed
// (.signing; every call is signed unless its row says otherwise). Operations
// of other shapes (no dictionary, an id in the path, no completion, uploads)
// are declared in HttpClientUtil.h by hand, on the same getters, and listed
// with their tickets in VELAMOR_SHAPED_OPERATIONS there.

// clang-format off
#define VELAMOR_ADDRESSES(ADDRESS)                                                  \
    /* Account and device */                                                        \
    ADDRESS(get_API_ACTIVE, "/api/users/active")                                    \
    ADDRESS(get_API_USERREGISTER, "/api/users/pre_register")                        \
    ADDRESS(get_API_MOBILE_REGISTER, "/api/users/mobile_register")                  \
    ADDRESS(get_API_VERIFY_CODE, "/api/users/register_verify_code")                 \
    ADDRESS(get_API_USERLOGIN, "/api/users/login")                                  \
    ADDRESS(get_API_UPDATE, "/api/users/update")                                    \
    ADDRESS(get_API_MOBILE_AUTH, "/api/users/req_mobile_auth")                      \
    ADDRESS(get_API_MOBILE_VERIFY_CODE, "/api/users/check_mobile_verify_code")      \
    ADDRESS(get_API_IDCARD_AUTH, "/api/users/idcard_auth")                          \
    ADDRESS(get_API_REQ_PASSWD, "/api/users/req_passwd")                            \
    ADDRESS(get_API_PASSWORD_CHANGE, "/api/users/change_password")                  \
    ADDRESS(get_API_CLIENT, "/api/users/client")                                    \
    ADDRESS(get_API_CLIENTSTATUS, "/api/users/client_status")                       \
    ADDRESS(get_API_LOCATION, "/api/users/location")                                \
    ADDRESS(get_API_GET_USERS_NEW, "/api/users/profile")                            \
    ADDRESS(get_API_GET_USER_SELF, "/api/users/profile")                            \
    ADDRESS(get_API_PRIVACY, "/api/users/privacy")                                  \
    ADDRESS(get_API_RADAR_CONFIRM, "/api/users/radar_confirm")                      \
    ADDRESS(get_API_HONEST, "/api/users/honest")                                    \
    ADDRESS(get_API_SOFT_VERSIONS, "/api/soft_versions/latest")                     \
    /* Discovery and social */                                                      \
    ADDRESS(get_API_REPORT, "/api/users/complain")                                  \
    ADDRESS(get_API_FOLLOW, "/api/users/follow")                                    \
    ADDRESS(get_API_WELCOME_PK, "/api/users/pk")                                    \
    ADDRESS(get_API_SEARCH, "/api/users")                                           \
    ADDRESS(get_API_SEARCH2, "/api/users/search")                                   \
    ADDRESS(get_API_RADAR, "/api/users/radar")                                      \
    ADDRESS(get_API_SHAKE, "/api/users/shake")                                      \
    ADDRESS(get_API_AVATAR, "/api/users/create_avatar")                             \
    ADDRESS(get_API_ALBUMS, "/api/albums")                                          \
    ADDRESS(get_API_DELETEALBUMS, "/api/albums/")                                   \
    ADDRESS(get_API_VISIT_HISTORIES, "/api/visit_histories")                        \
    /* The follow lists carry a fixed query before the signed parameters. */        \
    ADDRESS(get_API_FOLLOWERS, "/api/followers?page=1&per_page=200")                \
    ADDRESS(get_API_FOLLOWERS_ME, "/api/followers/list?page=1&per_page=200")        \
    ADDRESS(get_API_DELETE_FOLLOWERS, "/api/followers/")                            \
    ADDRESS(get_API_BLACKS, "/api/blacks")                                          \
    /* Messages */                                                                  \
    ADDRESS(get_API_NOTIFIES, "/api/notifies")                                      \
    ADDRESS(get_API_PUSHNOTFICATION, "/api/push/click")                             \
    ADDRESS(get_API_MESSAGES, "/api/messages")                                      \
    ADDRESS(get_API_MESSAGES_CHAT, "/api/messages")                                 \
    ADDRESS(get_API_MESSAGES_USER_GET, "/api/messages/show")                        \
    ADDRESS(get_API_DELETE_MESSAGES, "/api/messages/")                              \
    ADDRESS(get_API_DELETEMESSAGE, "/api/messages/delete_chat")                     \
    ADDRESS(get_API_MESSAGES_RING, "/api/messages/ring")                            \
    ADDRESS(get_API_BATCH_RING, "/api/messages/batch_ring")                         \
    ADDRESS(get_API_VoiceRingMsg, "/api/ring_messages")                             \
    /* Destiny questions and gifts */                                               \
    ADDRESS(get_API_Match_SendQuestion, "/api/revuver_questions/invite")            \
    ADDRESS(get_API_QUES_QUESTYPE, "/api/revuver_questions")                        \
    ADDRESS(get_API_SAVEQUESTION, "/api/revuver_questions")                         \
    ADDRESS(get_API_QUESCATEGORY, "/api/revuver_questions/list")                    \
    ADDRESS(get_API_Match_Questions_Show, "/api/revuver_questions/show")            \
    ADDRESS(get_API_Match_Questions_Answer, "/api/revuver_questions/answer")        \
    ADDRESS(get_API_GIFTS, "/api/gifts")                                            \
    ADDRESS(get_API_UNPACKGIFT, "/api/gifts/unpack")                                \
    ADDRESS(get_API_USERSGIFTS, "/api/users/gifts")                                 \
    /* Voice calls, drift bottles, abilities, the gift chart, members online */     \
    /* and the mobile-fare page */                                                  \
    ADDRESS(get_API_ONLINE, "/api/users/online")                                    \
    ADDRESS(get_API_ABILITIES, "/api/users/abilities")                              \
    ADDRESS(get_API_RANKLIST, "/api/gifts/chart")                                   \
    ADDRESS(get_API_SendBottle, "/api/messages/send_bottle")                        \
    ADDRESS(get_API_PICKUPBOTTLE, "/api/messages/pickup_bottle")                    \
    ADDRESS(get_API_MobileFare, "/m/advertisements/mobile_fare")                    \
    ADDRESS(get_API_Voip, "/api/voip")                                              \
    ADDRESS(get_API_Reqcall, "/api/voip/req_call")                                  \
    ADDRESS(get_API_Blurcall, "/api/voip/blur_call")                                \
    ADDRESS(get_API_VoipAgree, "/api/voip/agree")                                   \
    ADDRESS(get_API_VoipAccount, "/api/voip/account")                               \
    ADDRESS(get_API_VoipUserProfile, "/api/voip/user_profile")                      \
    ADDRESS(get_API_VoipCall, "/api/voip/call")                                     \
    ADDRESS(get_API_VoipCallHangup, "/api/voip/hang_up")                            \
    ADDRESS(get_API_VoipCallDelete, "/api/voip/delete")                             \
    ADDRESS(get_API_VoipCallOnlineNum, "/api/voip/online_num")                      \
    /* Addresses without an operation */                                            \
    ADDRESS(get_API_GET_USERS, "/api/users/")                                       \
    ADDRESS(get_API_USER, "/api/users/profile?uid=")                                \
    ADDRESS(get_API_MESSAGES_GET, "/api/messages?page=1&per_page=200")              \
    ADDRESS(get_API_MESSAGES_SHOW, "/api/messages/show?page=1&per_page=200&uid=")   \
    ADDRESS(get_API_MOBILE_RECHARGE, "/api/users/mobile_recharge")                  \
    ADDRESS(get_API_PUSH, "/api/push")                                              \
    ADDRESS(get_API_ADVS_TOP, "/api/advs/top")                                      \
    ADDRESS(get_API_MATCH_QUESTIONANSWERS, "/api/match_questions/answers")          \
    /* Web pages of the service (opened in the in-app browser) */                   \
    ADDRESS(get_WEB_SECURITY_CENTER, "/m/security_center")                          \
    ADDRESS(get_WEB_HELP_CENTER, "/m/help_center")                                  \
    ADDRESS(get_WEB_PUSH_CONFIG, "/m/users/push_config/?payment_type=apple&sid=")

#define VELAMOR_OPERATIONS(ACTION, READ, WRITE)                                                    \
    /* Account and device */                                                                       \
    /* Sign-up adds "ifa" (the advertising identifier, maybe empty). */                            \
    ACTION(userRegister, Post, get_API_USERREGISTER, ModeUser, .adds = advertisingId)              \
    ACTION(userMobileRegister, Post, get_API_MOBILE_REGISTER, ModeUser,                            \
           .adds = advertisingId)                                                                  \
    /* Asks for a sign-up code for "mobile". */                                                    \
    ACTION(verifyCode, Get, get_API_VERIFY_CODE, ModeUser)                                         \
    ACTION(userLogin, Post, get_API_USERLOGIN, ModeUser)                                           \
    READ(getUser, MemberProfile, Get, get_API_GET_USERS_NEW, ModeUser)                             \
    WRITE(updateUser, OwnRecord, Post, get_API_UPDATE, ModeBase)                                   \
    /* Reads the privacy switches, and changes the one the caller names. */                        \
    READ(getPrivacy, PrivacySwitches, Get, get_API_PRIVACY, ModeUser)                              \
    /* Changes the privacy switch the caller names; the answer tells which it confirms. */         \
    WRITE(setPrivacy, PrivacySwitches, Get, get_API_PRIVACY, ModePrivacy)                          \
    /* Device activation; adds "ifa". */                                                           \
    ACTION(active, Post, get_API_ACTIVE, ModeDeviceActive, .adds = advertisingId,                  \
           .log = "_result =")                                                                     \
    ACTION(updateClientId, Get, get_API_CLIENT, ModeBase)                                          \
    ACTION(saveClientStatus, Get, get_API_CLIENTSTATUS, ModeClientStatus)                          \
    ACTION(getMobilePassword, Post, get_API_REQ_PASSWD, ModeBase)                                  \
    ACTION(changePassword, Post, get_API_PASSWORD_CHANGE, ModeUser)                                \
    ACTION(mobileAuth, Post, get_API_MOBILE_AUTH, ModeBase)                                        \
    ACTION(mobileVerifyCode, Post, get_API_MOBILE_VERIFY_CODE, ModeBase)                           \
    ACTION(idcard_auth, Post, get_API_IDCARD_AUTH, ModeIdcard)                                     \
    READ(getHonest, Integrity, Get, get_API_HONEST, ModeHonest)                                    \
    ACTION(upgradeVersions, Post, get_API_SOFT_VERSIONS, ModeDownload)                             \
    /* Discovery and social */                                                                     \
    READ(getFate, DestinyList, Get, get_API_SEARCH, ModeSearchResult)                              \
    /* Adds "fields" = "monologue,education". */                                                   \
    READ(getSearch, SearchResults, Get, get_API_SEARCH2, ModeSearchResult, .adds = searchFields)   \
    READ(getRadar, RadarList, Get, get_API_RADAR, ModeRadar, .log = "postsFromResponse:")          \
    READ(getPk, WelcomeRecommendations, Get, get_API_WELCOME_PK, ModeWelcomePk)                    \
    READ(getShake, ShakeResult, Post, get_API_SHAKE, ModeShake)                                    \
    READ(getVisit, Visitors, Get, get_API_VISIT_HISTORIES, ModeVisit)                              \
    /* The follow lists: their address carries a fixed "page=1&per_page=200" */                    \
    /* query, before the signed parameters. */                                                     \
    READ(getFollowsMe, FollowersOfMe, Get, get_API_FOLLOWERS_ME, ModeFollowManager)                \
    READ(getFollows, FollowList, Get, get_API_FOLLOWERS, ModeFollowManager)                        \
    ACTION(follow, Post, get_API_FOLLOW, ModeBase)                                                 \
    ACTION(black, Post, get_API_BLACKS, ModeBase)                                                  \
    ACTION(report, Post, get_API_REPORT, ModeBase, .log = "postFromResponse")                      \
    ACTION(ring, Post, get_API_MESSAGES_RING, ModeBase)                                            \
    ACTION(batchring, Post, get_API_BATCH_RING, ModeBase)                                          \
    READ(getAlbum, OwnAlbum, Get, get_API_ALBUMS, ModeAlbum)                                       \
    /* Messages */                                                                                 \
    READ(getNotifies, Notices, Get, get_API_NOTIFIES, ModeNotifies)                                \
    READ(getMessages, ConversationList, Get, get_API_MESSAGES, ModeMessages)                       \
    READ(getChatMessages, Conversation, Get, get_API_MESSAGES_USER_GET, ModeMessagesUser)          \
    WRITE(chat, Conversation, Post, get_API_MESSAGES_CHAT, ModeMessagesUser)                       \
    WRITE(deleteChatMessage, Conversation, Post, get_API_DELETEMESSAGE, ModeBase)                  \
    READ(getVoiceRingMessages, VoiceGreeting, Get, get_API_VoiceRingMsg, ModeRingMsg)              \
    /* Reports that a remote notification was opened. */                                           \
    ACTION(sendPushNotfication, Post, get_API_PUSHNOTFICATION, ModeYFShow)                         \
    /* Destiny questions and gifts */                                                              \
    ACTION(getSendQuestion, Post, get_API_Match_SendQuestion, ModeMatch_Question)                  \
    READ(getQuesCategoryList, CategoryQuestions, Get, get_API_QUESCATEGORY,                        \
         ModeQuestionCategoryList)                                                                 \
    WRITE(saveQuestion, QuestionSet, Post, get_API_SAVEQUESTION, ModeBase)                         \
    ACTION(getMatch_questions_show, Get, get_API_Match_Questions_Show, ModeYFShow)                 \
    ACTION(getMatch_questions_answer, Post, get_API_Match_Questions_Answer, ModeYFShow)            \
    READ(getShopGifts, GiftShop, Get, get_API_GIFTS, ModeShopGiftList)                             \
    READ(getUsersGifts, GiftsReceived, Get, get_API_USERSGIFTS, ModeMyGiftList)                    \
    /* Same address as the gifts received; the caller sends "gift_type". */                        \
    READ(getUserSendGifts, GiftsGiven, Get, get_API_USERSGIFTS, ModeSendGiftList)                  \
    /* A gift travels as a chat message. */                                                        \
    ACTION(sendGifts, Post, get_API_MESSAGES_CHAT, ModeGiftMsg, .log = "_data =")                  \
    ACTION(OpenGift, Post, get_API_UNPACKGIFT, ModeUnpackGift, .log = "_data =")                   \
    /* Voice calls, drift bottles, abilities, the gift chart, members online */                    \
    /* and the mobile-fare page */                                                                 \
    ACTION(ReqVoipCall, Post, get_API_Reqcall, ModeBase)                                           \
    ACTION(getVoipList, Get, get_API_Voip, ModeVoipCallUserList)                                   \
    ACTION(VoipBlurCall, Post, get_API_Blurcall, ModeVoipBlurCall)                                 \
    ACTION(VoipAgree, Post, get_API_VoipAgree, ModeBase)                                           \
    ACTION(getVoipAccount, Get, get_API_VoipAccount, ModeVoipAccount)                              \
    ACTION(getVoipUserAccount, Get, get_API_VoipUserProfile, ModeVoipUserInfo)                     \
    ACTION(getVoipCallUserInfo, Post, get_API_VoipCall, ModeVoipCallUserInfo)                      \
    ACTION(VoipCallHangup, Post, get_API_VoipCallHangup, ModeBase)                                 \
    ACTION(VoipCallDelete, Post, get_API_VoipCallDelete, ModeBase)                                 \
    ACTION(getVoipCallOnlineNum, Get, get_API_VoipCallOnlineNum, ModeOnlineNum)                    \
    ACTION(pickupBottle, Post, get_API_PICKUPBOTTLE, ModePickupBottleMsg, .log = "_data =")        \
    ACTION(getAbilities, Get, get_API_ABILITIES, ModeAbility, .log = "abilities:")                 \
    ACTION(getRankList, Get, get_API_RANKLIST, RankList)                                           \
    /* Adds "fields" = "monologue,interests". */                                                   \
    ACTION(getOnline, Get, get_API_ONLINE, ModeSearchResult, .adds = onlineFields,                 \
           .log = "online:")                                                                       \
    /* The one unsigned call: the page's server gets exactly the caller's keys. */                 \
    ACTION(getActivityMobile, Post, get_API_MobileFare, ModeActivityMobile,                        \
           .signing = Signing::Unsigned)
// clang-format on
