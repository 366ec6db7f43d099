// The chat input toolbar in each of its modes at the bottom of a
// conversation, and the burn-after-reading rules alert.
#include "Shots.h"

#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "ViewControllers/Messages/ChatInputToolbar.h"

using namespace platform;

namespace {

// A conversation screen with only its toolbar at the bottom edge.
std::shared_ptr<ChatInputToolbar> conversation(ScreenDriver& d) {
    // The bare screen gets the app's bar colours and is set as root. The half-second advance comes
    // before reading bounds, so the size reflects the navigation layout.
    auto screen = std::make_shared<ViewController>();
    screen->setTitle(QStringLiteral("小雨"));
    screen->view()->setBackgroundColor(QColor(0xF2, 0xF2, 0xF2));
    auto nav = std::make_shared<NavigationController>(screen);
    nav->navigationBar().setBarTintColor(QColor(223, 33, 79));
    nav->navigationBar().setTitleColor(Qt::white);
    d.setRoot(nav);
    d.advance(0.5);
    const QRectF b = screen->view()->bounds();
    // The toolbar sits flush with the bottom edge: y is the view height minus kDefaultHeight. For
    // example, a 600-high view and a 50-high toolbar give y = 550.
    auto toolbar =
        View::make<ChatInputToolbar>(QRectF(0, b.height() - ChatInputToolbar::kDefaultHeight,
                                            b.width(), ChatInputToolbar::kDefaultHeight));
    // A flexible top margin keeps it pinned to the bottom if the view height changes, and a
    // flexible width keeps it full width.
    toolbar->setAutoresizingMask(FlexibleTopMargin | FlexibleWidth);
    screen->view()->addSubview(toolbar);
    d.advance(0.5);
    return toolbar;
}

// Taps the view, then lets one second pass so any animation it starts can finish before the next
// step.
void tapAndSettle(ScreenDriver& d, View* view) {
    d.tap(view);
    d.advance(1);
}

const ShotRegistrar kShots{{
    {QStringLiteral("chat-toolbar-keyboard"),
     [](ScreenDriver& d) {
         auto toolbar = conversation(d);
         tapAndSettle(d, toolbar->inputTextView());
         d.type(QStringLiteral("晚上一起去吃火锅吧？我知道一家很好吃的店[微笑]"));
         d.advance(1);
     }},
    {QStringLiteral("chat-toolbar-voice"),
     [](ScreenDriver& d) { tapAndSettle(d, conversation(d)->styleChangeButton()); }},
    {QStringLiteral("chat-toolbar-recording"),
     [](ScreenDriver& d) {
         auto toolbar = conversation(d);
         tapAndSettle(d, toolbar->styleChangeButton());
         // The style button is tapped first so the toolbar is in voice mode. Recording then runs
         // for 7.3 seconds before a power level of 0.62 is applied, so both the elapsed time and
         // the level show.
         toolbar->beginAudioRecord();
         d.advance(7.3);
         toolbar->updateAudioPower(0.62);
     }},
    {QStringLiteral("chat-toolbar-emoji"),
     [](ScreenDriver& d) {
         auto toolbar = conversation(d);
         tapAndSettle(d, toolbar->faceButton());
         // Two faces, at indices 0 and 8, are tapped one after the other on the face page, and
         // each tap is given time to settle.
         tapAndSettle(d, toolbar->faceView()->page()->faceButton(0));
         tapAndSettle(d, toolbar->faceView()->page()->faceButton(8));
     }},
    {QStringLiteral("chat-toolbar-more"),
     [](ScreenDriver& d) { tapAndSettle(d, conversation(d)->moreButton()); }},
    {QStringLiteral("chat-toolbar-burn-more"),
     [](ScreenDriver& d) {
         auto toolbar = conversation(d);
         // Burn mode is switched on by setting the button's selected state and calling
         // changeToBurnMode directly, not by tapping burnButton. The chat-burn-alert shot uses
         // that tap to bring up the rules alert.
         toolbar->burnButton()->setSelected(true);
         toolbar->changeToBurnMode(true);
         tapAndSettle(d, toolbar->moreButton());
     }},
    {QStringLiteral("chat-burn-alert"),
     [](ScreenDriver& d) { tapAndSettle(d, conversation(d)->burnButton()); }},
}};

}  // namespace
