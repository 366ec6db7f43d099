#pragma once

#include <QVariantMap>

// The parameter dictionary of one request: keys are texts, values are texts or
// numbers (int, qint64, double; a bool is written 1 or 0). A value that is
// absent (an invalid or null QVariant) is written as the text "(null)", both
// in the signature and on the wire. The map's own order does not matter: the
// signature orders the keys itself.
using Parameters = QVariantMap;
