#pragma once

#include <QColor>
#include <QString>

#include <map>
#include <memory>

#include "Platform/Views/Control.h"
#include "Platform/Views/EdgeInsets.h"
#include "Platform/Views/Image.h"

namespace platform {

class ImageView;
class Label;

// A push button: per-state title, title colour, image and background image
// (a state without its own value shows the normal one; selected+highlighted
// falls back to selected first). The image sits left of the title, the pair
// placed by the content alignment inside the content insets; the background
// image fills the bounds. titleLabel() and imageView() are the button's own
// subviews (set fonts there).
class Button : public Control {
  public:
    enum class Type { Custom, System };

    explicit Button(Type type = Type::Custom);
    explicit Button(const QRectF& frame, Type type = Type::Custom);
    ~Button() override;

    Type buttonType() const { return type_; }

    void setTitle(const QString& title, unsigned state = ControlStateNormal);
    QString titleForState(unsigned state) const;
    void setTitleColor(const QColor& color, unsigned state = ControlStateNormal);
    QColor titleColorForState(unsigned state) const;
    void setImage(const Image& image, unsigned state = ControlStateNormal);
    Image imageForState(unsigned state) const;
    void setBackgroundImage(const Image& image, unsigned state = ControlStateNormal);
    Image backgroundImageForState(unsigned state) const;

    QString currentTitle() const { return titleForState(state()); }
    QColor currentTitleColor() const { return titleColorForState(state()); }
    Image currentImage() const { return imageForState(state()); }
    Image currentBackgroundImage() const { return backgroundImageForState(state()); }

    Label* titleLabel() const { return titleLabel_.get(); }
    ImageView* imageView() const { return imageView_.get(); }

    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const EdgeInsets& insets);
    // Dims the image while highlighted when it has no highlighted image.
    bool adjustsImageWhenHighlighted() const { return adjustsImage_; }
    void setAdjustsImageWhenHighlighted(bool on) { adjustsImage_ = on; }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;
    void draw(QPainter& painter, const QRectF& rect) override;

  protected:
    void stateDidChange() override;

  private:
    template <typename T>
    static T lookup(const std::map<unsigned, T>& values, unsigned state, const T& fallback);
    void refresh();

    Type type_;
    std::map<unsigned, QString> titles_;
    std::map<unsigned, QColor> titleColors_;
    std::map<unsigned, Image> images_;
    std::map<unsigned, Image> backgroundImages_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    EdgeInsets contentInsets_;
    EdgeInsets titleInsets_;
    EdgeInsets imageInsets_;
    bool adjustsImage_ = true;
};

}  // namespace platform
