/*
 * Lays out the keyboard's keys once, at construction, from the type and frame. Pad types get a 3×4
 * grid; every other type gets a letter layout under a candidate bar. The finished key list serves
 * both keyAt, which hit-tests taps, and draw, which paints the background, the bar and its
 * candidate text, then the key faces and finally the titles. All rectangles are in the frame's own
 * coordinates, so changing the frame means building a new panel.
 */
#include "Platform/Input/KeyboardPanel.h"

#include <QPainter>
#include <cstdlib>

#include "Platform/Views/Font.h"

namespace platform {

namespace {

// Height reserved at the top for the candidate bar. It is set only for the letter layout; pads
// keep candidateBar_ at 0.
constexpr double kCandidateBar = 36;
// Spacing around and between keys; keyAt also splits it between neighbours.
constexpr double kGap = 6;

}  // namespace

KeyboardPanel::KeyboardPanel(KeyboardType type, ReturnKeyType returnKey, const QRectF& frame)
    : frame_(frame) {
    // Only these three types get the pad; any other type gets the letter layout.
    switch (type) {
        case KeyboardType::NumberPad:
        case KeyboardType::PhonePad:
        case KeyboardType::DecimalPad:
            layoutPad(type);
            break;
        default:
            candidateBar_ = kCandidateBar;
            layoutLetters(returnKey);
    }
}

// Each type maps to a fixed title, and several types share one. Default, and any value outside the
// enum, falls through to the final title.
QString KeyboardPanel::returnKeyTitle(ReturnKeyType type) {
    switch (type) {
        case ReturnKeyType::Go:
            return QStringLiteral("前往");
        case ReturnKeyType::Google:
        case ReturnKeyType::Yahoo:
        case ReturnKeyType::Search:
            return QStringLiteral("搜索");
        case ReturnKeyType::Join:
            return QStringLiteral("加入");
        case ReturnKeyType::Next:
            return QStringLiteral("下一项");
        case ReturnKeyType::Route:
            return QStringLiteral("路线");
        case ReturnKeyType::Send:
            return QStringLiteral("发送");
        case ReturnKeyType::Done:
            return QStringLiteral("完成");
        case ReturnKeyType::EmergencyCall:
            return QStringLiteral("紧急呼叫");
        case ReturnKeyType::Default:
            break;
    }
    return QStringLiteral("换行");
}

void KeyboardPanel::addRow(const QString& letters, double y, double inset) {
    // The width is sized for ten keys per row. Example: a 375-wide frame gives (375 − 6) / 10 − 6
    // = 30.9, and a 252-high frame gives rows of (252 − 36) / 4 = 54.
    const double keyWidth = (frame_.width() - kGap) / 10 - kGap;
    const double rowHeight = (frame_.height() - candidateBar_) / 4;
    // The row starts half a gap in, plus the inset; each key adds another half gap, so the first
    // key sits at x + 6 + inset.
    double x = frame_.x() + kGap / 2 + inset;
    for (const QChar c : letters) {
        keys_.push_back({Key::Kind::Character, QString(c),
                         QRectF(x + kGap / 2, y + kGap, keyWidth, rowHeight - kGap * 1.5)});
        x += keyWidth + kGap;
    }
}

void KeyboardPanel::layoutLetters(ReturnKeyType returnKey) {
    const double rowHeight = (frame_.height() - candidateBar_) / 4;
    const double top = frame_.y() + candidateBar_;
    const double keyWidth = (frame_.width() - kGap) / 10 - kGap;
    addRow(QStringLiteral("qwertyuiop"), top, 0);
    // The insets centre the shorter rows within ten key pitches: nine keys plus half a pitch on
    // each side, and seven keys plus 1.5 pitches on each side.
    addRow(QStringLiteral("asdfghjkl"), top + rowHeight, (keyWidth + kGap) / 2);
    addRow(QStringLiteral("zxcvbnm"), top + rowHeight * 2, (keyWidth + kGap) * 1.5);
    const double keyHeight = rowHeight - kGap * 1.5;
    // Shift and delete share the third row's top and sit in its side margins, each 1.3 keys wide.
    const double third = top + rowHeight * 2 + kGap;
    const double wide = keyWidth * 1.3;
    keys_.push_back(
        {Key::Kind::Other, QStringLiteral("⇧"), QRectF(frame_.x() + kGap, third, wide, keyHeight)});
    keys_.push_back({Key::Kind::Delete, QStringLiteral("⌫"),
                     QRectF(frame_.right() - kGap - wide, third, wide, keyHeight)});
    const double last = top + rowHeight * 3 + kGap;
    // In the bottom row, the 123 and return keys are 2.4 keys wide at either end. Space fills the
    // middle, with one gap on each side (width − 4 gaps − 2 sides).
    const double side = keyWidth * 2.4;
    keys_.push_back({Key::Kind::Other, QStringLiteral("123"),
                     QRectF(frame_.x() + kGap, last, side, keyHeight)});
    keys_.push_back({Key::Kind::Return, returnKeyTitle(returnKey),
                     QRectF(frame_.right() - kGap - side, last, side, keyHeight)});
    keys_.push_back({Key::Kind::Space, QStringLiteral("空格"),
                     QRectF(frame_.x() + kGap * 2 + side, last,
                            frame_.width() - 4 * kGap - 2 * side, keyHeight)});
}

void KeyboardPanel::layoutPad(KeyboardType type) {
    // Three columns and four rows, with a gap at each edge and between each pair of keys.
    const double width = (frame_.width() - 4 * kGap) / 3;
    const double height = (frame_.height() - 5 * kGap) / 4;
    // The bottom-left key's title depends on the type; on the plain number pad it stays empty.
    const QString extra = type == KeyboardType::DecimalPad ? QStringLiteral(".")
                          : type == KeyboardType::PhonePad ? QStringLiteral("+")
                                                           : QString();
    const QStringList titles{QStringLiteral("1"), QStringLiteral("2"),
                             QStringLiteral("3"), QStringLiteral("4"),
                             QStringLiteral("5"), QStringLiteral("6"),
                             QStringLiteral("7"), QStringLiteral("8"),
                             QStringLiteral("9"), extra,
                             QStringLiteral("0"), QStringLiteral("⌫")};
    for (int i = 0; i < titles.size(); ++i) {
        // i % 3 gives the column and the quotient gives the row, so index 11 is the bottom-right
        // key.
        const QRectF r(frame_.x() + kGap + (i % 3) * (width + kGap),
                       frame_.y() + kGap + double(std::div(i, 3).quot) * (height + kGap), width,
                       height);
        // The empty bottom-left title becomes an Other key, which is still drawn and still
        // returned by keyAt.
        const Key::Kind kind = i == 11               ? Key::Kind::Delete
                               : titles[i].isEmpty() ? Key::Kind::Other
                                                     : Key::Kind::Character;
        keys_.push_back({kind, titles[i], r});
    }
}

const KeyboardPanel::Key* KeyboardPanel::keyAt(const QPointF& point) const {
    for (const Key& key : keys_) {
        // Each hit area grows by half a gap on every side, so a tap in the gap between two keys
        // lands on one of them. Where the areas meet, the key earlier in the list wins.
        if (key.frame.adjusted(-kGap / 2, -kGap / 2, kGap / 2, kGap / 2).contains(point)) {
            return &key;
        }
    }
    return nullptr;
}

void KeyboardPanel::draw(QPainter& painter) const {
    painter.save();
    painter.fillRect(frame_, QColor(0xD1, 0xD4, 0xD9));
    // The bar is drawn only in the letter layout, where candidateBar_ is non-zero.
    if (candidateBar_ > 0) {
        const QRectF bar(frame_.x(), frame_.y(), frame_.width(), candidateBar_);
        painter.fillRect(bar, QColor(0xF7, 0xF7, 0xF8));
        painter.fillRect(QRectF(bar.x(), bar.bottom() - 0.5, bar.width(), 0.5),
                         QColor(0xB0, 0xB3, 0xB8));
        if (!candidate_.isEmpty()) {
            painter.setFont(Font::systemFont(17).qfont());
            painter.setPen(Qt::black);
            painter.drawText(bar.adjusted(12, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft,
                             candidate_);
        }
    }
    const QFont letters = Font::systemFont(20).qfont();
    const QFont words = Font::systemFont(15).qfont();
    painter.setPen(Qt::NoPen);
    for (const Key& key : keys_) {
        // Delete, Other and Return count as special; Return then gets its own face colour.
        const bool special = key.kind != Key::Kind::Character && key.kind != Key::Kind::Space;
        const QColor face = key.kind == Key::Kind::Return ? QColor(0, 122, 255)
                            : special                     ? QColor(0xAB, 0xB1, 0xBA)
                                                          : QColor(Qt::white);
        // A darker copy of each face is drawn one point lower first, as its shadow.
        painter.setBrush(QColor(0x89, 0x8A, 0x8D));
        painter.drawRoundedRect(key.frame.translated(0, 1), 5, 5);
        painter.setBrush(face);
        painter.drawRoundedRect(key.frame, 5, 5);
    }
    // Titles are drawn in a second pass, after every key face has been painted.
    for (const Key& key : keys_) {
        // Only one-character Character keys get the large font. Multi-character titles and every
        // other kind use the smaller one.
        const bool letter = key.kind == Key::Kind::Character && key.title.size() == 1;
        painter.setFont(letter ? letters : words);
        painter.setPen(key.kind == Key::Kind::Return ? Qt::white : Qt::black);
        painter.drawText(key.frame, Qt::AlignCenter, key.title);
    }
    // Restoring the saved state leaves the caller's painter as it was given.
    painter.restore();
}

}  // namespace platform
