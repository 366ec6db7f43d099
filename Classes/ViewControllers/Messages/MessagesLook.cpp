/*
 * Supplies the conversation screens with the app's main colour, the main screen's width and the
 * drift-bottle mark. The mark is a small white-text label whose background colour and
 * accessibility identifier are both chosen by the same unread flag.
 */
#include "ViewControllers/Messages/MessagesLook.h"

#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/UIColorPalette.h"

namespace MessagesLook {

QColor mainColor() {
    return UIColor::yf_mainColor();
}

double screenWidth() {
    return platform::ViewController::screenBounds().width();
}

std::shared_ptr<platform::View> bottleMark(bool unread) {
    auto mark = platform::View::make<platform::Label>();
    mark->setText(QStringLiteral("漂流瓶"));
    mark->setFont(platform::Font::systemFont(11));
    mark->setTextAlignment(platform::TextAlignment::Center);
    mark->setTextColor(Qt::white);
    mark->setBackgroundColor(unread ? mainColor() : QColor(0xB0, 0xB0, 0xB0));
    // Clipping to bounds is what makes the background follow the radius of 10, so the mark shows
    // as a rounded pill.
    mark->setCornerRadius(10);
    mark->setClipsToBounds(true);
    platform::Accessibility::setIdentifier(*mark, unread ? QStringLiteral("messages.bottle.unread")
                                                         : QStringLiteral("messages.bottle.read"));
    return mark;
}

}  // namespace MessagesLook
