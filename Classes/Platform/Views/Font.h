#pragma once

#include <QFont>
#include <QString>

namespace platform {

// A font by the phone platform's name ("STHeitiTC-Light", "Helvetica Neue",
// "HelveticaNeue-Bold", the system font…) and point size, drawn with an
// installed family that covers Chinese, with the colour emoji font behind it. Names that say Bold
// (or Medium, Heavy, Black) draw bold.
class Font {
  public:
    Font() : Font(systemFont(17)) {}
    Font(const QString& name, double pointSize);

    static Font systemFont(double pointSize);
    static Font boldSystemFont(double pointSize);
    static Font named(const QString& name, double pointSize) { return Font(name, pointSize); }

    const QString& name() const { return name_; }
    double pointSize() const { return pointSize_; }
    bool isBold() const { return bold_; }
    Font withSize(double pointSize) const { return Font(name_, pointSize); }

    // The Qt font: one point is one pixel of the view's coordinate space.
    const QFont& qfont() const { return qfont_; }
    double lineHeight() const;
    double ascent() const;

    // The installed family everything maps to.
    static QString family();
    // The installed colour emoji family every font falls back to (empty
    // when none is installed).
    static QString emojiFamily();

    bool operator==(const Font& other) const {
        return name_ == other.name_ && pointSize_ == other.pointSize_;
    }

  private:
    QString name_;
    double pointSize_ = 17;
    bool bold_ = false;
    QFont qfont_;
};

}  // namespace platform
