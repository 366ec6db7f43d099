/*
 * Checks that LocationManager uploads the device position once, to /api/users/location, and only
 * from a fresh fix of its latest provider. The fixture swaps in a factory that builds a
 * FakeLocationProvider with status_ as its authorization and keeps it in made_. A test sets
 * status_ before initMap, then drives the fake the manager got with deliver or fail. The shared
 * credential store is replaced by an in-memory one. TearDown drops the manager before it restores
 * the factory and the store.
 */
#include <gtest/gtest.h>

#include "Platform/Services/CredentialStore.h"
#include "Platform/Services/FakeLocationProvider.h"
#include "Platform/Services/MemoryCredentialStore.h"
#include "Session/LocationManager.h"
#include "Store/SLStoreUtil.h"
#include "TestSupport.h"

using platform::FakeLocationProvider;
using platform::LocationAuthorization;

class LocationManagerTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        platform::CredentialStore::setShared(std::make_shared<platform::MemoryCredentialStore>());
        service().answer("POST", "/api/users/location", standin::Reply::json(R"({"error":0})"));
        // The factory reads status_ when it builds a provider, so a status set after initMap does
        // not reach that provider. Each initMap call builds a new provider.
        platform::LocationProvider::setFactory([this] {
            auto fake = std::make_shared<FakeLocationProvider>(status_);
            made_.push_back(fake);
            return fake;
        });
    }
    void TearDown() override {
        // Drops the shared manager so the next test's initMap starts with nothing left by this
        // one.
        LocationManager::share().manager.reset();
        platform::LocationProvider::resetFactory();
        SLStoreUtil::close();
        platform::CredentialStore::resetShared();
        ServiceTest::TearDown();
    }

    // Spins 300 ms first so a request already sent has time to arrive. A count of 0 means none did
    // within that time.
    int uploads() {
        testing_support::spin(300);  // time for a request to arrive, if one was sent
        int n = 0;
        for (const auto& request : service().requests()) {
            n += request.path == QStringLiteral("/api/users/location");
        }
        return n;
    }

    // NotDetermined makes the manager ask for authorization once before it starts updating.
    LocationAuthorization status_ = LocationAuthorization::NotDetermined;
    std::vector<std::shared_ptr<FakeLocationProvider>> made_;
};

TEST_F(LocationManagerTest, CachedFixSkippedThenFirstFreshFixUploadedOnce) {
    LocationManager::share().initMap();
    ASSERT_EQ(made_.size(), 1u);
    auto& fake = *made_.back();
    EXPECT_EQ(fake.authorizationRequests(), 1);
    ASSERT_TRUE(fake.isUpdating());

    // Two fixes with 1.0 and 30.0 as the third value are passed over, and updating goes on. The
    // fix with 0.4 below is uploaded and stops it.
    fake.deliver(10, 20, 1.0);
    fake.deliver(10, 20, 30.0);
    EXPECT_EQ(uploads(), 0);
    EXPECT_TRUE(fake.isUpdating());

    fake.deliver(31.230416, 121.473701, 0.4);
    fake.deliver(1, 2, 0);  // updating has stopped: no second upload
    ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() > 0; }));
    EXPECT_EQ(uploads(), 1);
    EXPECT_FALSE(fake.isUpdating());
    const auto request = service().lastRequest();
    // Coordinates go as text with six decimals, so 31.230416 and 121.473701 arrive unchanged.
    EXPECT_EQ(request.param("latitude"), QStringLiteral("31.230416"));
    EXPECT_EQ(request.param("longitude"), QStringLiteral("121.473701"));
    EXPECT_TRUE(request.signatureOk);
}

TEST_F(LocationManagerTest, RefusalsAndErrorsUploadNothing) {
    struct Case {
        const char* name;
        LocationAuthorization status;
        std::optional<platform::LocationError::Kind> error;  // reported after the start
        // starts tells whether the manager starts updating and asks for authorization once. Denied
        // and restricted statuses do neither.
        bool starts;
    } cases[] = {
        {"denied", LocationAuthorization::Denied, std::nullopt, false},
        {"restricted", LocationAuthorization::Restricted, std::nullopt, false},
        {"refused at the prompt", LocationAuthorization::NotDetermined,
         platform::LocationError::Kind::Denied, true},
        {"location error", LocationAuthorization::AuthorizedAlways,
         platform::LocationError::Kind::Failed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        status_ = c.status;
        // Each round reuses the shared manager with a new fake. The fix sent after a refusal or an
        // error must not be uploaded; the uploads of all rounds are counted together below.
        LocationManager::share().initMap();
        auto& fake = *made_.back();
        EXPECT_EQ(fake.isUpdating(), c.starts);
        EXPECT_EQ(fake.authorizationRequests(), c.starts ? 1 : 0);
        if (c.error) {
            fake.fail(*c.error);
            EXPECT_FALSE(fake.isUpdating());
        }
        fake.deliver(10, 20, 0);
    }
    EXPECT_EQ(uploads(), 0);
}

TEST_F(LocationManagerTest, SecondStartAbandonsTheFirst) {
    LocationManager::share().initMap();
    LocationManager::share().initMap();
    ASSERT_EQ(made_.size(), 2u);
    // The second initMap stops the first provider's updates.
    EXPECT_FALSE(made_[0]->isUpdating());
    made_[0]->startUpdatingLocation();  // even a late fix of the first is dropped
    made_[0]->deliver(1, 1, 0);
    EXPECT_EQ(uploads(), 0);
    made_[1]->deliver(2, 2, 0);
    ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() > 0; }));
    EXPECT_EQ(uploads(), 1);
    // The second provider's latitude of 2 goes out as 2.000000.
    EXPECT_EQ(service().lastRequest().param("latitude"), QStringLiteral("2.000000"));
}

TEST_F(LocationManagerTest, CoordinatesAreSentWithSixDecimals) {
    // -0.0000004 rounds to -0.000000 with its sign kept, and -179.9999996 rounds to -180.000000.
    // updateLocation is called directly, so no provider is involved.
    struct Case {
        double latitude, longitude;
        const char* latitudeText;
        const char* longitudeText;
    } cases[] = {
        {-33.8688, 151.2093, "-33.868800", "151.209300"},
        {40.7128, -74.006, "40.712800", "-74.006000"},
        {-0.0000004, -179.9999996, "-0.000000", "-180.000000"},
        {0, 0, "0.000000", "0.000000"},
    };
    for (const Case& c : cases) {
        service().clearRequests();
        platform::Location location;
        location.latitude = c.latitude;
        location.longitude = c.longitude;
        LocationManager::share().updateLocation(location);
        ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() > 0; }));
        EXPECT_EQ(service().lastRequest().param("latitude"), QLatin1String(c.latitudeText));
        EXPECT_EQ(service().lastRequest().param("longitude"), QLatin1String(c.longitudeText));
    }
}

TEST_F(LocationManagerTest, TheFixNeverReachesTheLog) {
    testing_support::LogCapture log;
    LocationManager::share().initMap();
    ASSERT_EQ(made_.size(), 1u);
    made_.back()->deliver(31.230416, 121.473701, 0.4);
    ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() > 0; }));
    EXPECT_TRUE(log.text().contains(QStringLiteral("location uploaded")))
        << log.text().toStdString();
    // Even the first two decimals of each coordinate must be absent, so neither the full values
    // nor shortened forms reach the log.
    for (const char* coordinate : {"31.23", "121.47"}) {
        EXPECT_FALSE(log.text().contains(QLatin1String(coordinate))) << log.text().toStdString();
    }
}
