#pragma once

#include <QColor>
#include <QHash>
#include <QPointF>
#include <QSizeF>

#include <memory>
#include <random>
#include <vector>

#include "Platform/Views/Image.h"
#include "Platform/Views/View.h"

namespace platform {

class Timer;

// What one kind of particle is like. A particle moves from where it was born
// at its velocity (in points per second, in a direction within
// emissionRange around straight up), speeds up by the accelerations, turns
// by its spin, grows by scaleSpeed and changes colour by the colour speeds
// (per second, alpha included) until its lifetime is over. Ranges spread a
// value evenly on both sides for each particle. A particle whose cell has
// cells of its own is itself an emitter of those while it lives; what it
// emits takes its colour times the emitting particle's.
struct EmitterCell {
    float birthRate = 0;  // particles per second
    float lifetime = 0;   // seconds
    double velocity = 0;
    double velocityRange = 0;
    double emissionRange = 0;  // radians
    double xAcceleration = 0;
    double yAcceleration = 0;
    Image contents;
    double scale = 1;
    double scaleSpeed = 0;
    QColor color = Qt::white;
    float redRange = 0, greenRange = 0, blueRange = 0;
    float redSpeed = 0, greenSpeed = 0, blueSpeed = 0, alphaSpeed = 0;
    double spin = 0;  // radians per second
    double spinRange = 0;
    std::vector<EmitterCell> emitterCells;
};

// A particle emitter (fireworks, sparks): its cells emit from a point or a
// line at their birth rates, and the particles are drawn over the view's
// content, additively when asked. The simulation moves in fixed steps of
// kStep seconds on the main queue's clock while the view is in a window and
// stops for good when it leaves it. A seed makes every run the same; the
// number of live particles is capped at kMaxParticles.
//
// Owned by its superview like any view. Main thread only.
class EmitterView : public View {
  public:
    enum class RenderMode { Unordered, Additive };
    static constexpr double kStep = 1.0 / 30;
    static constexpr int kMaxParticles = 4000;

    using View::View;
    ~EmitterView() override;

    void setEmitterPosition(const QPointF& position) { position_ = position; }
    QPointF emitterPosition() const { return position_; }
    // A line of this width centred on the position (0: a point).
    void setEmitterSize(const QSizeF& size) { size_ = size; }
    void setRenderMode(RenderMode mode) { renderMode_ = mode; }
    void setSeed(quint32 seed);
    quint32 seed() const { return seed_; }
    void setEmitterCells(std::vector<EmitterCell> cells);

    // Moves the simulation on by `seconds` (in steps of kStep at most).
    void step(double seconds);
    bool isRunning() const;
    // Live particles in all, or of the cells at that depth (0: the
    // emitter's own cells, 1: theirs...).
    int particleCount() const { return int(particles_.size()); }
    int particleCount(int depth) const;

    void didMoveToWindow() override;
    void draw(QPainter& painter, const QRectF& rect) override;

  private:
    struct Particle {
        const EmitterCell* cell = nullptr;
        int depth = 0;
        QPointF position;
        QPointF velocity;
        double age = 0;
        double scale = 1;
        double angle = 0;
        double spin = 0;
        float red = 1, green = 1, blue = 1, alpha = 1;
        std::vector<double> owed;  // births owed to each of the cell's cells
    };
    void emit(const EmitterCell& cell, int depth, const QPointF& at, const Particle* parent);
    void advanceBy(double dt);
    double spread(double value, double range);
    const QImage& tinted(const Particle& particle);

    QPointF position_;
    QSizeF size_;
    RenderMode renderMode_ = RenderMode::Unordered;
    quint32 seed_ = 1;
    std::mt19937 random_{1};
    std::vector<EmitterCell> cells_;
    std::vector<double> owed_;
    std::vector<Particle> particles_;
    std::shared_ptr<Timer> timer_;
    bool stopped_ = false;
    QHash<quint64, QImage> tints_;
};

}  // namespace platform
