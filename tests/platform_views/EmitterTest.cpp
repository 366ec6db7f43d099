// The particle emitter: births and deaths follow the cells' rates and
// lifetimes, nested cells emit from their particles, a seed repeats a run,
// and the emitter stops when its view leaves the window.
#include <gtest/gtest.h>

#include <numbers>

#include "Platform/Core/ApplicationDelegate.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Views/EmitterView.h"
#include "Platform/Views/Renderer.h"
#include "TestSupport.h"

using namespace platform;

namespace {

// Builds a cell of the given rate and lifetime with 4 × 4 white contents; every other field keeps
// its default, so the particle has no velocity, range or fade unless a caller sets one.
EmitterCell dot(float birthRate, float lifetime) {
    EmitterCell cell;
    cell.birthRate = birthRate;
    cell.lifetime = lifetime;
    cell.contents = Image::filled(Qt::white, QSizeF(4, 4));
    return cell;
}

// Rocket → burst → spark, as fireworks use them.
EmitterCell rocket() {
    EmitterCell spark = dot(400, 3);
    spark.velocity = 125;
    spark.emissionRange = 2 * std::numbers::pi;
    spark.alphaSpeed = -0.25F;
    EmitterCell burst = dot(1, 0.35F);
    burst.emitterCells = {spark};
    EmitterCell flying = dot(1, 1.02F);
    flying.velocity = 500;
    flying.velocityRange = 100;
    flying.emissionRange = std::numbers::pi / 4;
    flying.yAcceleration = 100;
    flying.redRange = flying.greenRange = flying.blueRange = 1;
    flying.emitterCells = {burst};
    return flying;
}

// Every view here has the same frame and emitter position, so runs differ only by their cells and
// seed.
std::shared_ptr<EmitterView> emitter(std::vector<EmitterCell> cells, quint32 seed) {
    auto view = View::make<EmitterView>(QRectF(0, 0, 375, 667));
    view->setEmitterPosition(QPointF(244, 662));
    view->setSeed(seed);
    view->setEmitterCells(std::move(cells));
    return view;
}

TEST(Emitter, BirthRatesAndLifetimesSetTheNumberOfLiveParticles) {
    struct Case {
        const char* name;
        float rate;
        float lifetime;
        double after;
        int alive;
    };
    // Worked counts: at 30 a second living 2 s, 300 are born in 10 s but only the 60 of the last
    // two seconds are alive; at 1 a second the first birth comes at 1 s, so none after 0.9 s and
    // three after 3.01 s.
    const Case cases[] = {
        {"before the first birth", 1, 10, 0.9, 0},
        {"one per second", 1, 10, 3.01, 3},
        {"ten per second, living half a second", 10, 0.5, 5.0, 5},
        {"thirty per second, living two seconds", 30, 2, 10.0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = emitter({dot(c.rate, c.lifetime)}, 7);
        view->step(c.after);
        // A tolerance of one absorbs a birth or death falling on a step's boundary.
        EXPECT_NEAR(view->particleCount(), c.alive, 1);
    }
}

TEST(Emitter, NestedCellsEmitFromTheirParticlesWhileTheyLive) {
    auto view = emitter({rocket()}, 3);
    view->step(0.99);
    EXPECT_EQ(view->particleCount(0), 0);
    view->step(0.02);  // the first rocket
    EXPECT_EQ(view->particleCount(0), 1);
    EXPECT_EQ(view->particleCount(1), 0);
    // The rocket, born near 1 s, reaches the age of its burst cell's first birth (rate 1, so 1 s)
    // just before its 1.02 s lifetime ends.
    view->step(1.0);  // its burst comes as it dies
    EXPECT_EQ(view->particleCount(1), 1);
    view->step(0.4);  // the burst gave its sparks for 0.35 s and is gone
    EXPECT_EQ(view->particleCount(1), 0);
    // The burst emits sparks at 400 a second for its 0.35 s, about 140, and the 3 s spark lifetime
    // keeps them all alive, hence the range 130 to 140.
    EXPECT_GE(view->particleCount(2), 130);
    EXPECT_LE(view->particleCount(2), 140);
}

TEST(Emitter, TheSameSeedRepeatsARun) {
    std::vector<int> runs;
    for (quint32 seed : {42U, 42U, 43U}) {
        auto view = emitter({rocket()}, seed);
        view->step(4.5);
        const QImage frame = Renderer::render(*view, 1);
        // The rendered frame's bytes are hashed so two runs compare as one integer.
        runs.push_back(int(qHash(
            QByteArray(reinterpret_cast<const char*>(frame.constBits()), frame.sizeInBytes()))));
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0], runs[2]);
}

TEST(Emitter, ItRunsOnTheClockInAWindowAndStopsForGoodWhenTakenAway) {
    ScreenDriver driver(QSizeF(375, 667));
    ApplicationDelegate delegate;
    auto screen = std::make_shared<ViewController>();
    ASSERT_TRUE(driver.start(&delegate, screen));
    auto view = emitter({dot(10, 100)}, 1);
    EXPECT_FALSE(view->isRunning());
    screen->view()->addSubview(view);
    EXPECT_TRUE(view->isRunning());
    driver.advance(2.05);
    // Ten a second for 2.05 s, with a 100 s lifetime, leaves about 20 alive.
    EXPECT_NEAR(view->particleCount(), 20, 1);
    view->removeFromSuperview();
    EXPECT_FALSE(view->isRunning());
    EXPECT_EQ(view->particleCount(), 0);
    // Adding the view back must not restart it: no particles appear after another second.
    screen->view()->addSubview(view);
    driver.advance(1);
    EXPECT_FALSE(view->isRunning());
    EXPECT_EQ(view->particleCount(), 0);
}

TEST(Emitter, TheParticleCountIsCapped) {
    auto view = emitter({dot(100000, 100)}, 1);
    view->step(1);
    EXPECT_EQ(view->particleCount(), EmitterView::kMaxParticles);
}

}  // namespace
