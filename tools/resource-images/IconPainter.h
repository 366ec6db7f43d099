#pragma once

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>

// The drawing vocabulary of the bundle's pictures: a symbol, optionally on a
// plate, in the app's palette. All pictures are drawn in points on a painter
// scaled by two.
enum class Shape {
    Heart,
    Cross,
    Tick,
    Plus,
    ArrowLeft,
    ArrowRight,
    ArrowDown,
    Star,
    Bell,
    Lock,
    Unlock,
    Bubble,
    Photo,
    Person,
    Gear,
    Search,
    Mic,
    Keyboard,
    Face,
    Flame,
    Gift,
    GiftLid,
    Medal,
    Phone,
    IdCard,
    Eye,
    Hand,
    Envelope,
    Grid,
    Book,
    Pin,
    Chat,
    Send,
    Ring,
    Shield,
    Balloon,
    Swap,
    Home,
    Users,
    // Whole-picture kinds.
    Avatar,
    BubbleOutgoing,
    BubbleIncoming,
    BubbleGray,
    ToolbarBackground,
    Line,
    Emoji,
    LevelMeter,
    VoiceWave,
    ShakePhone,
    BellFrame,
    Sparkle,
    Guide,
    Solid,
    GestureHint,
    Radio,
    CheckBox,
    CountBadge,
};

enum class Plate { None, Circle, Tile, Outline };

struct ImageSpec {
    QString name;  // as the code asks for it, without ".png"
    QSizeF points;
    Shape shape;
    Plate plate = Plate::None;
    QColor foreground;
    QColor background;
    int variant = 0;  // frame number, level, emoji number, medal grade…
    QString text;     // a short caption some pictures carry
    QString format = QStringLiteral("png");
};

namespace palette {
inline const QColor kMain{0xDF, 0x21, 0x4F};
inline const QColor kPink{0xFF, 0x77, 0x89};
inline const QColor kGray{0xB4, 0xB4, 0xB4};
inline const QColor kLight{0xF1, 0xF1, 0xF1};
inline const QColor kDark{0x33, 0x33, 0x33};
inline const QColor kWhite{Qt::white};
inline const QColor kGold{0xF5, 0xB3, 0x2B};
inline const QColor kGreen{0x3C, 0xB3, 0x71};
inline const QColor kBlue{0x3A, 0x8E, 0xE6};
}  // namespace palette

// Paints one picture at scale 2.
QImage paintImage(const ImageSpec& spec);
