#pragma once

#include <QList>

#include "IconPainter.h"

// Every picture of the bundle, by the name the app asks for.
QList<ImageSpec> imageTable();
