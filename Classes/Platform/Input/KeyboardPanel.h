#pragma once

#include <QRectF>
#include <QString>

#include <vector>

#include "Platform/Input/Keyboard.h"

class QPainter;

namespace platform {

// The on-screen keyboard as the window draws it over the screens: the
// Chinese (pinyin) keyboard with its candidate bar, or a number pad, with
// the return key titled after the input's return key type. Its keys take
// taps (the window routes fingers in the keyboard's area here).
class KeyboardPanel {
  public:
    struct Key {
        enum class Kind { Character, Space, Delete, Return, Other };
        Kind kind = Kind::Character;
        QString title;
        QRectF frame;
    };

    KeyboardPanel(KeyboardType type, ReturnKeyType returnKey, const QRectF& frame);

    const QRectF& frame() const { return frame_; }
    const std::vector<Key>& keys() const { return keys_; }
    // The key under a point (the panel's coordinates are the window's).
    const Key* keyAt(const QPointF& point) const;
    // Candidates shown in the bar (the input method's composing text).
    void setCandidate(const QString& text) { candidate_ = text; }
    void draw(QPainter& painter) const;

    static QString returnKeyTitle(ReturnKeyType type);

  private:
    void addRow(const QString& letters, double y, double inset);
    void layoutLetters(ReturnKeyType returnKey);
    void layoutPad(KeyboardType type);

    QRectF frame_;
    double candidateBar_ = 0;
    std::vector<Key> keys_;
    QString candidate_;
};

}  // namespace platform
