// Sign-up and device activation: a refused connection is a transport error,
// and the advertising identifier travels as "ifa".

#include <gtest/gtest.h>

#include <memory>

#include "Core/AppConfig.h"
#include "Models/Account/ModeDeviceActive.h"
#include "Models/ModeUser.h"
#include "OperationsTest.h"
#include "Platform/Core/DeviceInfo.h"

namespace {

using Call = std::function<void(Parameters&, Probe&)>;

// Pairs a trace name with a call that starts one sign-up operation with the given parameters and
// routes its completion into the probe.
struct Operation {
    const char* name;
    Call call;
};

// The registrations take ModeUser records and activation takes ModeDeviceActive, so each lambda
// asks the probe for the matching Taker or it would not compile.
const QList<Operation> kOperations = {
    {"userRegister",
     [](Parameters& p, Probe& probe) { HttpClientUtil::userRegister(p, probe.take<ModeUser>()); }},
    {"userMobileRegister",
     [](Parameters& p, Probe& probe) {
         HttpClientUtil::userMobileRegister(p, probe.take<ModeUser>());
     }},
    {"active", [](Parameters& p,
                  Probe& probe) { HttpClientUtil::active(p, probe.take<ModeDeviceActive>()); }},
};

class SignUpTest : public OperationsTest {};

TEST_F(SignUpTest, ARefusedConnectionIsATransportErrorWithoutARecord) {
    AppConfig::instance().setValue(QStringLiteral("api/base_url"), refusedBaseUrl());
    for (const Operation& operation : kOperations) {
        SCOPED_TRACE(operation.name);
        Parameters parameters{{QStringLiteral("sex"), QStringLiteral("1")},
                              {QStringLiteral("age"), QStringLiteral("24")}};
        Probe probe;
        operation.call(parameters, probe);

        ASSERT_TRUE(waitFor(probe));
        EXPECT_TRUE(probe.error.has_value());
        EXPECT_FALSE(probe.hasRecord);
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
            // Set anew for each case; a null QString means no identifier, and the test then
            // expects 'ifa' to be sent with an empty value.
            AppConfig::instance().setValue(QLatin1String(platform::DeviceInfo::kAdvertisingIdKey),
                                           c.advertisingId);
            service().clearRequests();
            Parameters parameters{{QStringLiteral("sex"), QStringLiteral("0")}};
            // The caller's stale 'ifa' must be replaced, not duplicated: the request carries
            // exactly one 'ifa' key, and the caller's Parameters end up holding the configured
            // identifier too.
            if (c.callerHasIfa) {
                parameters.insert(QStringLiteral("ifa"), QStringLiteral("stale"));
            }
            Probe probe;
            operation.call(parameters, probe);
            ASSERT_TRUE(waitFor(probe));

            const auto request = service().lastRequest();
            EXPECT_TRUE(request.hasParam(QStringLiteral("ifa")));
            EXPECT_EQ(request.param(QStringLiteral("ifa")), c.advertisingId);
            // The signature still verifies after the value is replaced.
            EXPECT_TRUE(request.signatureOk);
            EXPECT_EQ(parameters.value(QStringLiteral("ifa")).toString(), c.advertisingId);
            EXPECT_EQ(request.paramKeys().count(QStringLiteral("ifa")), 1);
        }
    }
}

}  // namespace
