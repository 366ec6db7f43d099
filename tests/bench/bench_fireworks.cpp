// Frame time of the unpacking show's fireworks at their peak: a 375x667
// emitter a few seconds in, with hundreds of sparks, drawn additively. The
// budget of a frame at 60 frames a second is 16.7 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <numbers>

#include "Platform/Core/MainQueue.h"
#include "Platform/Views/EmitterView.h"
#include "Platform/Views/Renderer.h"

using namespace platform;

namespace {

EmitterCell fireworks() {
    EmitterCell spark;
    spark.birthRate = 400;
    spark.lifetime = 3;
    spark.velocity = 125;
    spark.emissionRange = 2 * std::numbers::pi;
    spark.yAcceleration = 75;
    spark.contents = Image::named(QStringLiteral("fireStar"));
    spark.scaleSpeed = -0.2;
    spark.redSpeed = 0.4F;
    spark.greenSpeed = -0.1F;
    spark.blueSpeed = -0.1F;
    spark.alphaSpeed = -0.25F;
    spark.spin = 2 * std::numbers::pi;
    spark.spinRange = 2 * std::numbers::pi;
    EmitterCell burst;
    burst.birthRate = 1;
    burst.lifetime = 0.35F;
    burst.scale = 2.5;
    burst.emitterCells = {spark};
    EmitterCell rocket;
    rocket.birthRate = 1;
    rocket.lifetime = 1.02F;
    rocket.velocity = 500;
    rocket.velocityRange = 100;
    rocket.emissionRange = std::numbers::pi / 4;
    rocket.yAcceleration = 100;
    rocket.contents = Image::named(QStringLiteral("fireCycle"));
    rocket.scale = 0.2;
    rocket.redRange = rocket.greenRange = rocket.blueRange = 1;
    rocket.emitterCells = {burst};
    return rocket;
}

// Setup outside the timing loop fixes the seed and steps 4.4 first, so timing starts at the
// burst's peak. The 750x1334 target is twice the view's size, and scale(2, 2) fills it. Each frame
// is cleared to black so additive drawing does not pile onto the last frame. Each frame then
// advances by one step.
void BM_FireworksFrameAtPeak(benchmark::State& state) {
    auto view = View::make<EmitterView>(QRectF(0, 0, 375, 667));
    view->setEmitterPosition(QPointF(244, 662));
    view->setRenderMode(EmitterView::RenderMode::Additive);
    view->setSeed(5);
    view->setEmitterCells({fireworks()});
    view->step(4.4);
    QImage target(750, 1334, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        target.fill(Qt::black);
        QPainter painter(&target);
        painter.scale(2, 2);
        Renderer::drawInSuperview(painter, *view);
        painter.end();
        view->step(EmitterView::kStep);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["particles"] = view->particleCount();
}
BENCHMARK(BM_FireworksFrameAtPeak)->Unit(benchmark::kMillisecond);

}  // namespace

// The offscreen platform lets QApplication start without a display.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
