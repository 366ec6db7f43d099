// Transport faults for a sample of operations (each verb and an upload): the
// completion runs once, with the error and no record.

#include <gtest/gtest.h>

#include <QImage>

#include "Core/AppConfig.h"
#include "Models/Discovery/ModeSearchResult.h"
#include "Models/ModeBase.h"
#include "Models/ModeUser.h"
#include "Models/Profiles/ModeAvatar.h"
#include "OperationsTest.h"
#include "Tickets.h"

namespace {

// A named call that hands the probe's completion to one client operation. The sample covers GET,
// POST, DELETE and an upload.
struct Operation {
    const char* name;
    std::function<void(Probe&)> call;
};

// A way to break the transport, with the error the completion must then report. httpStatus is 0
// where no server answer arrives.
struct Fault {
    const char* name;
    std::function<void(standin::StandinService&)> arrange;
    int httpStatus;  // of the error
    bool timedOut;
};

class FaultsTest : public OperationsTest {};

// Every fault is crossed with every operation: 4 × 4 = 16 runs.
TEST_F(FaultsTest, EveryFaultReachesTheCompletionOnceAsAnError) {
    const QList<Operation> operations = {
        {"GET getFate",
         [](Probe& probe) {
             Parameters p{{QStringLiteral("page"), QStringLiteral("1")}};
             HttpClientUtil::getFate(testing_support::readTicket<held::DestinyList>(), p,
                                     probe.take<ModeSearchResult>());
         }},
        {"POST userLogin",
         [](Probe& probe) {
             Parameters p{{QStringLiteral("login_name"), QStringLiteral("42")}};
             HttpClientUtil::userLogin(p, probe.take<ModeUser>());
         }},
        {"DELETE deleteFollowers",
         [](Probe& probe) {
             Parameters p{{QStringLiteral("uid"), QStringLiteral("9")}};
             HttpClientUtil::deleteFollowers(testing_support::writeTicket<held::FollowList>(), p,
                                             probe.take<ModeBase>());
         }},
        {"upload uploadAvatar",
         [](Probe& probe) {
             QImage image(4, 4, QImage::Format_RGB32);
             image.fill(Qt::white);
             HttpClientUtil::uploadAvatar(image, probe.take<ModeAvatar>());
         }},
    };
    const QList<Fault> faults = {
        {"refused connection",
         [](standin::StandinService&) {
             // Changing the base address makes the request go to an address that refuses
             // connections.
             AppConfig::instance().setValue(QStringLiteral("api/base_url"), refusedBaseUrl());
         },
         0, false},
        {"time-out",
         [](standin::StandinService& service) {
             // A 0.2 s time-out against a 1.5 s delayed answer means the client gives up first and
             // reports timedOut.
             ApiSessionClient::setRequestTimeout(0.2);
             service.setFallback(standin::Reply::delayed(1500, kAnswer));
         },
         0, true},
        {"server error",
         [](standin::StandinService& service) {
             service.setFallback(standin::Reply::json(kAnswer, 500));
         },
         500, false},
        {"garbage body",
         [](standin::StandinService& service) {
             // A status of 200 with a body that is not JSON must still reach the completion as an
             // error carrying status 200.
             service.setFallback(standin::Reply::json("<html>not json{"));
         },
         200, false},
    };
    const QString baseUrl = service().baseUrl();
    for (const Fault& fault : faults) {
        for (const Operation& operation : operations) {
            SCOPED_TRACE(std::string(fault.name) + " / " + operation.name);
            // The base address, the time-out and the fallback are restored before each run because
            // a fault leaves them changed in shared state.
            AppConfig::instance().setValue(QStringLiteral("api/base_url"), baseUrl);
            ApiSessionClient::setRequestTimeout(ApiSessionClient::kDefaultTimeoutSeconds);
            service().setFallback(standin::Reply::json(kAnswer));
            fault.arrange(service());

            Probe probe;
            operation.call(probe);
            ASSERT_TRUE(waitFor(probe));
            // After a time-out the test waits 1.5 s, the answer's delay, so a late answer that
            // called the completion again would show in calls.
            testing_support::spin(fault.timedOut ? 1500 : 50);  // a late answer must not call again
            EXPECT_EQ(probe.calls, 1);
            EXPECT_FALSE(probe.hasRecord);
            ASSERT_TRUE(probe.error.has_value());
            EXPECT_EQ(probe.error->httpStatus, fault.httpStatus);
            EXPECT_EQ(probe.error->timedOut, fault.timedOut);
        }
    }
}

}  // namespace
