// Sign-up and device activation: the notices are emptied before a sign-up
// leaves, and the advertising identifier travels as "ifa".

#include <gtest/gtest.h>

#include <memory>

#include "App/NotifyManager.h"
#include "Models/ModeDeviceActive.h"
#include "Models/ModeUser.h"
#include "OperationsTest.h"
#include "Platform/DeviceInfo.h"
#include "Util/AppConfig.h"

namespace {

using Call = std::function<void(Parameters&, Probe&)>;

struct Operation {
    const char* name;
    Call call;
    bool emptiesNotices;
};

const QList<Operation> kOperations = {
    {"userRegister",
     [](Parameters& p, Probe& probe) { HttpClientUtil::userRegister(p, probe.take<ModeUser>()); },
     true},
    {"userMobileRegister",
     [](Parameters& p, Probe& probe) {
         HttpClientUtil::userMobileRegister(p, probe.take<ModeUser>());
     },
     true},
    {"active",
     [](Parameters& p, Probe& probe) { HttpClientUtil::active(p, probe.take<ModeDeviceActive>()); },
     false},
};

void fillNotices() {
    auto& notices = NotifyManager::share();
    notices.reset();
    notices.getArrayTopMessages().append(std::make_shared<ModeNotifiesItem>());
    notices.getArrayBottomMessages().append(std::make_shared<ModeNotifiesItem>());
    notices.getArrayBottomMessages().append(std::make_shared<ModeNotifiesItem>());
}

class SignUpTest : public OperationsTest {};

TEST_F(SignUpTest, SignUpEmptiesTheNoticesBeforeSendingEvenWhenTheRequestFails) {
    AppConfig::instance().setValue(QStringLiteral("api/base_url"), refusedBaseUrl());
    for (const Operation& operation : kOperations) {
        SCOPED_TRACE(operation.name);
        fillNotices();
        Parameters parameters{{QStringLiteral("sex"), QStringLiteral("1")},
                              {QStringLiteral("age"), QStringLiteral("24")}};
        Probe probe;
        operation.call(parameters, probe);

        auto& notices = NotifyManager::share();
        EXPECT_EQ(notices.getArrayTopMessages().isEmpty(), operation.emptiesNotices);
        EXPECT_EQ(notices.getArrayBottomMessages().isEmpty(), operation.emptiesNotices);
        ASSERT_TRUE(waitFor(probe));
        EXPECT_TRUE(probe.error.has_value());
        EXPECT_FALSE(probe.hasRecord);
        EXPECT_EQ(notices.getArrayTopMessages().isEmpty(), operation.emptiesNotices);
    }
}

TEST_F(SignUpTest, SendsTheAdvertisingIdentifierAsIfaReplacingTheCallersValue) {
    struct Case {
        const char* name;
        QString advertisingId;  // none when null
        bool callerHasIfa;
    };
    const QString id = QStringLiteral("6D92078A-8246-4BA4-AE5B-76104861E7DC");
    const QList<Case> cases = {
        {"no identifier", QString(), false},
        {"no identifier, caller sent one", QString(), true},
        {"identifier", id, false},
        {"identifier, caller sent one", id, true},
    };
    for (const Operation& operation : kOperations) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(operation.name) + ": " + c.name);
            AppConfig::instance().setValue(QLatin1String(platform::DeviceInfo::kAdvertisingIdKey),
                                           c.advertisingId);
            service().clearRequests();
            Parameters parameters{{QStringLiteral("sex"), QStringLiteral("0")}};
            if (c.callerHasIfa) {
                parameters.insert(QStringLiteral("ifa"), QStringLiteral("stale"));
            }
            Probe probe;
            operation.call(parameters, probe);
            ASSERT_TRUE(waitFor(probe));

            const auto request = service().lastRequest();
            EXPECT_TRUE(request.hasParam(QStringLiteral("ifa")));
            EXPECT_EQ(request.param(QStringLiteral("ifa")), c.advertisingId);
            EXPECT_TRUE(request.signatureOk);
            EXPECT_EQ(parameters.value(QStringLiteral("ifa")).toString(), c.advertisingId);
            EXPECT_EQ(request.paramKeys().count(QStringLiteral("ifa")), 1);
        }
    }
}

}  // namespace
