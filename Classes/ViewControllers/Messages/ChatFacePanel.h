#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "Platform/Views/View.h"
#include "ViewControllers/Messages/ChatFacePage.h"

// What the emoji panel reports to its owner (the input toolbar).
class ChatFacePanelDelegate {
  public:
    virtual ~ChatFacePanelDelegate() = default;
    // A face was chosen (its code, none when the table has none), or a
    // delete was asked for.
    virtual void selectedChatFacePage(const std::optional<QString>& code, bool isDelete) = 0;
    virtual void sendFace() = 0;
};

// The emoji panel: one ChatFacePage inset by a margin that depends on the
// screen width (10, 15 on 375-point screens, 25 on 414-point ones) and
// passes the page's reports on. The delegate is not owned. Main thread.
class ChatFacePanel : public platform::View, private ChatFacePageDelegate {
  public:
    static constexpr double kHeight = 200;

    explicit ChatFacePanel(const QRectF& frame);

    // The page's frame for a panel of `height` on a screen `screenWidth`
    // wide.
    static QRectF pageFrame(double screenWidth, double height);

    ChatFacePanelDelegate* delegate() const { return delegate_; }
    void setDelegate(ChatFacePanelDelegate* delegate) { delegate_ = delegate; }
    ChatFacePage* page() const { return page_.get(); }

  private:
    void selectedChatFacePage(const std::optional<QString>& code) override;
    void sendFace() override;

    std::shared_ptr<ChatFacePage> page_;
    ChatFacePanelDelegate* delegate_ = nullptr;
};
