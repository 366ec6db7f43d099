#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "Platform/Views/Button.h"
#include "Platform/Views/View.h"

// What a face page reports; both optional.
class ChatFacePageDelegate {
  public:
    virtual ~ChatFacePageDelegate() = default;
    // A face was tapped: its code from the emoji table, none when the table
    // has no code for its picture.
    virtual void selectedChatFacePage(const std::optional<QString>& /*code*/) {}
    virtual void sendFace() {}
};

// One page of the emoji panel: 30 faces on 4 rows of 8 columns (the last row
// holds 6) and a "发送" button after them. For a page w × h: columns are
// a = w / 8 apart, rows b = (h − 50) / 4 apart (plus 3), faces d = b − 5
// square. The delegate is not owned. Main thread.
class ChatFacePage : public platform::View {
  public:
    explicit ChatFacePage(const QRectF& frame);

    // Builds the grid for the current frame; both arguments are ignored.
    void loadChatFacePage(int page, const QSizeF& size);

    ChatFacePageDelegate* delegate() const { return delegate_; }
    void setDelegate(ChatFacePageDelegate* delegate) { delegate_ = delegate; }

    // The face button with index 0 … 29 (its tag), or null.
    platform::Button* faceButton(int index) const;
    platform::Button* sendButton() const { return sendButton_.get(); }

    // A face tapped (tag e): reports the code of "emoji_<e + 1>.png".
    void selected(const platform::Button& face);
    void sendAction();

  private:
    ChatFacePageDelegate* delegate_ = nullptr;
    std::shared_ptr<platform::Button> sendButton_;
};
