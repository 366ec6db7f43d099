#pragma once

#include <QImage>

#include <functional>
#include <memory>

#include "Platform/Services/MediaModule.h"

namespace media {

// MediaModule::cameras and MediaModule::startCamera through Qt Multimedia.
void cameras(bool* rear, bool* front);
std::unique_ptr<platform::CameraFeed> startCamera(bool front,
                                                  std::function<void(const QImage&)> onFrame);

}  // namespace media
