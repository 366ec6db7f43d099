#pragma once

#include <QString>

#include <memory>

#include "Platform/Views/Image.h"

namespace platform {
class ImageView;
}

// The other member's picture on a notice: the placeholder at once, then the
// picture at the notice's address (a server path or an http(s) address)
// through the app's image loader and its cache when it arrives. When a view is asked for several addresses (a
// reused cell), the last one asked wins; a view gone by then gets nothing.
// A failed or unreadable download leaves the placeholder. Main thread only.
class NoticeAvatar {
  public:
    static void show(const std::shared_ptr<platform::ImageView>& view, const QString& address,
                     const platform::Image& placeholder = platform::Image());
};
