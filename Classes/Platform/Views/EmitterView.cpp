/*
 * Particle emitter view. A repeating timer steps the simulation while the view is in a window. On
 * each step, top-level cells give birth at the emitter position at their birth rate, each live
 * particle gives birth to its cell's child cells, and then every particle is moved, aged, faded
 * and culled. draw paints each particle with its cell's bitmap, tinted by the particle's colour;
 * tinted images are cached by cell and quantised colour. Particles hold pointers into cells_, so
 * replacing the cells clears them.
 */
#include "Platform/Views/EmitterView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Platform/Core/MainQueue.h"

namespace platform {

namespace {

float clamp01(float value) {
    return std::clamp(value, 0.0F, 1.0F);
}

// A colour component quantised to 16 steps, for the tint cache.
quint64 level(float value) {
    // Sixteen levels in four bits: 0 gives 0, 1 gives 15, and 0.5 gives lround(7.5) = 8.
    return quint64(std::lround(clamp01(value) * 15));
}

}  // namespace

EmitterView::~EmitterView() {
    // The timer callback captures `this`, so the timer must stop before the view is gone.
    if (timer_) {
        timer_->invalidate();
    }
}

void EmitterView::setSeed(quint32 seed) {
    seed_ = seed;
    // The same seed reproduces the same sequence of spreads, and so the same show.
    random_.seed(seed);
}

void EmitterView::setEmitterCells(std::vector<EmitterCell> cells) {
    cells_ = std::move(cells);
    // Keeps one fractional birth accumulator per cell, and drops particles whose cell pointers
    // point into the old vector.
    owed_.assign(cells_.size(), 0);
    particles_.clear();
}

bool EmitterView::isRunning() const {
    return timer_ && timer_->isValid();
}

void EmitterView::didMoveToWindow() {
    // After removal from a window, stopped_ stays set, so adding the view to a window again does
    // not restart it.
    if (window() && !stopped_ && !timer_) {
        timer_ = Timer::scheduled(kStep, true, [this](Timer&) { step(kStep); });
    } else if (!window() && timer_) {
        // Taken away: the show is over for good.
        timer_->invalidate();
        timer_.reset();
        stopped_ = true;
        particles_.clear();
    }
}

double EmitterView::spread(double value, double range) {
    // A zero range draws no random number, which leaves the random sequence unchanged.
    if (range == 0) {
        return value;
    }
    // Uniform within ±range/2: spread(100, 40) gives a value from 80 to 120.
    std::uniform_real_distribution<double> offset(-range / 2, range / 2);
    return value + offset(random_);
}

void EmitterView::emit(const EmitterCell& cell, int depth, const QPointF& at,
                       const Particle* parent) {
    // Births past the cap are dropped, although the caller still counts them as paid.
    if (int(particles_.size()) >= kMaxParticles) {
        return;
    }
    Particle particle;
    particle.cell = &cell;
    particle.depth = depth;
    particle.position = at;
    // Only top-level particles are spread across the emitter's width; children start exactly at
    // their parent.
    if (depth == 0 && size_.width() > 0) {
        particle.position.rx() += spread(0, size_.width());
    }
    // Straight up, spread by the emission range.
    const double direction = spread(-std::numbers::pi / 2, cell.emissionRange);
    const double speed = spread(cell.velocity, cell.velocityRange);
    particle.velocity = QPointF(std::cos(direction) * speed, std::sin(direction) * speed);
    particle.scale = cell.scale;
    particle.spin = spread(cell.spin, cell.spinRange);
    particle.red = clamp01(float(spread(cell.color.redF(), cell.redRange)));
    particle.green = clamp01(float(spread(cell.color.greenF(), cell.greenRange)));
    particle.blue = clamp01(float(spread(cell.color.blueF(), cell.blueRange)));
    // Alpha is not spread. Children multiply their colour and alpha by the parent's, so they
    // inherit its tint and fade.
    particle.alpha = float(cell.color.alphaF());
    if (parent) {
        particle.red *= parent->red;
        particle.green *= parent->green;
        particle.blue *= parent->blue;
        particle.alpha *= parent->alpha;
    }
    particle.owed.assign(cell.emitterCells.size(), 0);
    particles_.push_back(std::move(particle));
}

void EmitterView::step(double seconds) {
    while (seconds > 1e-9) {
        // Long intervals are cut into slices of at most kStep: 2.5 × kStep runs as kStep, kStep,
        // then 0.5 × kStep. The 1e-9 floor stops the loop on a floating-point remainder.
        const double dt = std::min(seconds, kStep);
        advanceBy(dt);
        seconds -= dt;
    }
    setNeedsDisplay();
}

void EmitterView::advanceBy(double dt) {
    // Births first (the emitter's own cells, then each live particle's).
    for (size_t i = 0; i < cells_.size(); ++i) {
        // Fractional births accumulate: a birth rate of 2.5 with dt 0.1 adds 0.25 per step, giving
        // one birth every fourth step.
        owed_[i] += double(cells_[i].birthRate) * dt;
        for (; owed_[i] >= 1; owed_[i] -= 1) {
            emit(cells_[i], 0, position_, nullptr);
        }
    }
    // Counted before any children are born, so particles born this step do not give birth until
    // the next step.
    const size_t living = particles_.size();
    for (size_t p = 0; p < living; ++p) {
        const std::vector<EmitterCell>& children = particles_[p].cell->emitterCells;
        for (size_t i = 0; i < children.size(); ++i) {
            particles_[p].owed[i] += double(children[i].birthRate) * dt;
            for (; particles_[p].owed[i] >= 1; particles_[p].owed[i] -= 1) {
                // A copy, because emit's push_back can reallocate particles_ and invalidate a
                // reference to the parent.
                const Particle parent = particles_[p];
                emit(children[i], parent.depth + 1, parent.position, &parent);
            }
        }
    }
    for (Particle& particle : particles_) {
        const EmitterCell& cell = *particle.cell;
        particle.age += dt;
        // Velocity is updated before position, so the position already uses the new velocity.
        // Particles born this step are also aged by dt.
        particle.velocity += QPointF(cell.xAcceleration, cell.yAcceleration) * dt;
        particle.position += particle.velocity * dt;
        particle.scale = std::max(0.0, particle.scale + cell.scaleSpeed * dt);
        particle.angle += particle.spin * dt;
        particle.red = clamp01(particle.red + cell.redSpeed * float(dt));
        particle.green = clamp01(particle.green + cell.greenSpeed * float(dt));
        particle.blue = clamp01(particle.blue + cell.blueSpeed * float(dt));
        particle.alpha = clamp01(particle.alpha + cell.alphaSpeed * float(dt));
    }
    std::erase_if(particles_, [](const Particle& particle) {
        // A particle leaves once it reaches its cell's lifetime or fades to zero alpha.
        return particle.age >= double(particle.cell->lifetime) || particle.alpha <= 0;
    });
}

int EmitterView::particleCount(int depth) const {
    return int(
        std::count_if(particles_.begin(), particles_.end(),
                      [depth](const Particle& particle) { return particle.depth == depth; }));
}

const QImage& EmitterView::tinted(const Particle& particle) {
    // The cell pointer sits above twelve colour bits, four per channel, so nearby colours of the
    // same cell share one cached image.
    const quint64 key = (quint64(quintptr(particle.cell)) << 12) | (level(particle.red) << 8) |
                        (level(particle.green) << 4) | level(particle.blue);
    auto it = tints_.find(key);
    if (it == tints_.end()) {
        QImage image =
            particle.cell->contents.bitmap().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter tint(&image);
        // A multiply fill with an opaque colour also fills the transparent pixels. DestinationIn
        // with the original bitmap then restores the bitmap's own alpha.
        tint.setCompositionMode(QPainter::CompositionMode_Multiply);
        tint.fillRect(image.rect(), QColor::fromRgbF(particle.red, particle.green, particle.blue));
        tint.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        tint.drawImage(0, 0, particle.cell->contents.bitmap());
        tint.end();
        it = tints_.insert(key, image);
    }
    return it.value();
}

void EmitterView::draw(QPainter& painter, const QRectF&) {
    painter.save();
    if (renderMode_ == RenderMode::Additive) {
        // Plus composition makes overlapping particles brighten instead of covering each other.
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
    }
    for (const Particle& particle : particles_) {
        const Image& contents = particle.cell->contents;
        if (contents.isNull() || particle.scale <= 0 || particle.alpha <= 0) {
            continue;
        }
        const QSizeF size = contents.size() * particle.scale;
        painter.save();
        painter.translate(particle.position);
        // The particle is centred on its position, and its angle in radians is converted to the
        // degrees that rotate takes.
        painter.rotate(particle.angle * 180 / std::numbers::pi);
        painter.setOpacity(particle.alpha);
        painter.drawImage(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size),
                          tinted(particle));
        painter.restore();
    }
    painter.restore();
}

}  // namespace platform
