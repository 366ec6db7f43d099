#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

#include "Models/Notices/CustomNotifies.h"
#include "Platform/Views/View.h"

namespace platform {
class Font;
class ImageView;
class Label;
class RippleButton;
}  // namespace platform

// The page of the notice card for one question notice: the other member's
// round avatar, the question with a bell, and two flat answer buttons with a
// tap ripple (grey for the first, the main colour for the second). The
// question is shown as plain text (markup is read only for its text and line
// breaks; nothing is loaded, nothing in it is tappable). Positions follow the
// screen's width and the question's measured height. The question is read
// and measured on a layout thread within the deadline of OffThreadLayout;
// past it the card shows the question's bounded plain-text form (PlainPage)
// instead. The fonts this thread measures and draws it in are loaded within
// a deadline of this thread's own (SteppedLayout); the text past it is cut
// with an ellipsis.
//
// The page only reports its taps; its owner (the notice card) acts on them.
// Main thread only.
class NoticeCardPage : public platform::View {
  public:
    struct Layout {
        QSizeF question;  // the question measured in the system font of 12
        double top = 0;
        QRectF icon;
        QRectF questionFrame;
        QRectF avatar;
        QRectF firstAnswer;
        QRectF secondAnswer;
    };

    // Where everything goes on a screen `screenWidth` wide.
    static Layout layout(double screenWidth, const QString& questionText);
    // The question's text without markup.
    static QString plainQuestion(const QString& question);
    // The question as the card shows it, and its measured size; the fonts it
    // is measured and drawn in (`drawnIn`) are loaded on this thread, and a
    // label that draws it in `drawnIn` itself keeps them loaded.
    struct Question {
        QString text;
        QSizeF size;
    };
    static Question readQuestion(const QString& question, double screenWidth,
                                 const platform::Font& drawnIn);

    NoticeCardPage(const CustomNotifies& notice, double screenWidth);

    std::function<void()> onTapUser;
    std::function<void()> onClickbuttonAnswer1;
    std::function<void()> onClickbuttonAnswer2;

    platform::ImageView* avatarView() const { return avatar_.get(); }
    platform::Label* questionLabel() const { return question_.get(); }
    platform::RippleButton* firstAnswerButton() const { return first_.get(); }
    platform::RippleButton* secondAnswerButton() const { return second_.get(); }
    platform::ImageView* iconView() const { return icon_.get(); }

  private:
    static platform::Font measuringFont();
    static platform::Font questionFont();
    static QSizeF measure(const QString& questionText, double screenWidth,
                          const platform::Font& font);
    static Layout placed(double screenWidth, const QSizeF& question);
    std::shared_ptr<platform::RippleButton> answerButton(const QRectF& frame, const QString& title,
                                                         const QColor& background,
                                                         const QColor& ripple);

    std::shared_ptr<platform::ImageView> icon_;
    std::shared_ptr<platform::Label> question_;
    std::shared_ptr<platform::ImageView> avatar_;
    std::shared_ptr<platform::RippleButton> first_;
    std::shared_ptr<platform::RippleButton> second_;
};
