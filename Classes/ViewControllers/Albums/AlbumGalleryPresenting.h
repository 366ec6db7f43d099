#pragma once

#include <memory>

#include "Platform/Screens/GalleryPresenter.h"
#include "Platform/Screens/ViewController.h"

// Album galleries: a presenter over the album overview, and filling one
// with the member's own album.
namespace AlbumGalleryPresenting {

// A gallery presenter whose root page is an album overview.
std::shared_ptr<platform::GalleryPresenter> makePresenter(platform::GalleryPresenter::Style style);

// Empties the gallery, presents it from `screen` at once and fills it with
// the member's own album when the list arrives (the add tile first when
// `isMaster`; photos under review captioned). A transport failure says
// "网络连接错误" on `screen` and leaves the gallery with the add tile
// alone (or empty). The answer is dropped once `screen` is gone.
void getUserAlbum(const std::shared_ptr<platform::GalleryPresenter>& gallery,
                  platform::ViewController& screen, bool isMaster);

}  // namespace AlbumGalleryPresenting
