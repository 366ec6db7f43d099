/*
 * Renders a drawn map: a block-and-street grid pinned to coordinates, a caption for an explicitly
 * set region and a dot for the user's position. The shown region is region_ if set, or else a
 * default span centred on the last known location. Location updates arrive through a
 * LocationProvider created when showsUserLocation turns on, and while tracking they recentre
 * region_. pointForCoordinate maps latitude and longitude linearly onto the bounds and is shared
 * by the grid and the marker.
 */
#include "Platform/Views/MapView.h"

#include <QPainter>

#include <cmath>

#include "Platform/Views/Font.h"

namespace platform {

namespace {

// Degrees covered by the bounds when no region is set.
constexpr double kDefaultSpan = 0.02;
// Points between two streets of the drawn grid.
constexpr double kStreetStep = 48;
const QColor kPaper(236, 233, 225);
const QColor kStreet(255, 255, 255);
const QColor kBlock(226, 222, 212);
const QColor kMarker(0, 122, 255);

}  // namespace

MapView::MapView(const QRectF& frame) : View(frame) {
    // Clipped because the grid loops and the marker halo can draw past the bounds.
    setClipsToBounds(true);
    setBackgroundColor(kPaper);
}

MapView::~MapView() {
    if (location_) {
        // The handlers capture this, so they are emptied before updates stop.
        location_->setHandlers({}, {});
        location_->stopUpdatingLocation();
    }
}

void MapView::setShowsUserLocation(bool shows) {
    if (shows == showsUserLocation_) {
        return;
    }
    showsUserLocation_ = shows;
    if (shows) {
        location_ = LocationProvider::make();
        // Only the location handler is set; the second one stays empty.
        location_->setHandlers([this](const Location& location) { userMoved(location); }, {});
        location_->startUpdatingLocation();
    } else if (location_) {
        location_->setHandlers({}, {});
        location_->stopUpdatingLocation();
        location_.reset();
    }
    setNeedsDisplay();
}

void MapView::setMapType(MapType type) {
    mapType_ = type;
    setNeedsDisplay();
}

void MapView::setUserTrackingMode(UserTrackingMode mode, bool /*animated*/) {
    trackingMode_ = mode;
    // Recentres on the last known location right away instead of waiting for the next update.
    if (mode != UserTrackingMode::None && userLocation_) {
        userMoved(*userLocation_);
    }
    setNeedsDisplay();
}

void MapView::setRegion(const CoordinateRegion& region, bool /*animated*/) {
    region_ = region;
    // Counts only explicit calls; recentring from location updates leaves it alone.
    ++regionSetCount_;
    setNeedsDisplay();
}

void MapView::userMoved(const Location& location) {
    userLocation_ = location;
    if (trackingMode_ != UserTrackingMode::None) {
        // Keeps the current span and moves only the centre. The first tracked update also turns
        // the default region into an explicit one, which makes the caption appear.
        CoordinateRegion centred = shownRegion();
        centred.latitude = location.latitude;
        centred.longitude = location.longitude;
        region_ = centred;
    }
    setNeedsDisplay();
}

CoordinateRegion MapView::shownRegion() const {
    if (region_) {
        return *region_;
    }
    // Centred on 0, 0 until a location arrives.
    CoordinateRegion region;
    region.span = {kDefaultSpan, kDefaultSpan};
    if (userLocation_) {
        region.latitude = userLocation_->latitude;
        region.longitude = userLocation_->longitude;
    }
    return region;
}

QPointF MapView::pointForCoordinate(double latitude, double longitude) const {
    const CoordinateRegion region = shownRegion();
    const QRectF box = bounds();
    // A non-positive span falls back to the default, which avoids dividing by zero.
    const double latSpan = region.span.latitudeDelta > 0 ? region.span.latitudeDelta : kDefaultSpan;
    const double lonSpan =
        region.span.longitudeDelta > 0 ? region.span.longitudeDelta : kDefaultSpan;
    // A linear mapping: with a 0.02° span and a 320-point width, a point 0.01° east lies 160
    // points right of centre. y is subtracted because latitude grows upward while screen y grows
    // downward.
    const double x = box.center().x() + (longitude - region.longitude) / lonSpan * box.width();
    const double y = box.center().y() - (latitude - region.latitude) / latSpan * box.height();
    return {x, y};
}

void MapView::drawStreets(QPainter& painter) const {
    const QRectF box = bounds();
    // The grid is pinned to the coordinates: a new region slides it.
    const QPointF origin = pointForCoordinate(0, 0);
    // These offsets set the grid's phase. fmod keeps the sign of origin.x, so the loops start one
    // step earlier to cover the left and top edges either way. For example, origin.x 130 gives
    // offset 34 and the first block at -14.
    const double offsetX = std::fmod(origin.x(), kStreetStep);
    const double offsetY = std::fmod(origin.y(), kStreetStep);
    painter.fillRect(box, kPaper);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBlock);
    for (double x = offsetX - kStreetStep; x < box.right(); x += kStreetStep) {
        for (double y = offsetY - kStreetStep; y < box.bottom(); y += kStreetStep) {
            // Each 48-point cell holds a 38-point block inset by 5 points, leaving gaps of paper
            // between blocks.
            painter.drawRoundedRect(QRectF(x + 5, y + 5, kStreetStep - 10, kStreetStep - 10), 3, 3);
        }
    }
    painter.setPen(QPen(kStreet, 4));
    // Streets fall on every third grid line, 144 points apart.
    for (double x = offsetX - kStreetStep; x < box.right(); x += kStreetStep * 3) {
        painter.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
    }
    for (double y = offsetY - kStreetStep; y < box.bottom(); y += kStreetStep * 3) {
        painter.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    }
}

void MapView::drawCaption(QPainter& painter) const {
    if (!region_) {
        return;
    }
    // The ± figure is half the latitude span, so a span of 0.02 shows ±0.010°.
    const QString caption = QStringLiteral("%1, %2  ±%3°")
                                .arg(region_->latitude, 0, 'f', 4)
                                .arg(region_->longitude, 0, 'f', 4)
                                .arg(region_->span.latitudeDelta / 2, 0, 'f', 3);
    painter.setFont(Font::systemFont(9).qfont());
    painter.setPen(QColor(120, 120, 120));
    const QRectF box = bounds().adjusted(6, 0, -6, -4);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignBottom, caption);
}

void MapView::drawUserMarker(QPainter& painter) const {
    // Needs both the setting and a received location.
    if (!showsUserLocation_ || !userLocation_) {
        return;
    }
    const QPointF at = pointForCoordinate(userLocation_->latitude, userLocation_->longitude);
    QColor halo = kMarker;
    halo.setAlphaF(0.15f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    painter.drawEllipse(at, 22, 22);
    painter.setBrush(Qt::white);
    painter.drawEllipse(at, 8, 8);
    painter.setBrush(kMarker);
    painter.drawEllipse(at, 6, 6);
}

void MapView::draw(QPainter& painter, const QRectF& /*rect*/) {
    // save and restore keep the pen, brush, font and antialiasing set here from leaking into later
    // drawing. The marker is drawn last so it sits on top.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    drawStreets(painter);
    drawCaption(painter);
    drawUserMarker(painter);
    painter.restore();
}

}  // namespace platform
