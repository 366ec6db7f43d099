#pragma once
// What the fuzz targets that lay text out share: the offscreen application,
// started once with a first input laid out before any input is timed (the
// first layout loads the fonts, which on a busy machine can take longer than
// an input's time limit), and the reading of an input as one byte of options
// followed by the text.
#include <QGuiApplication>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz_layout {

template <size_t N>
void start(int* argc, char*** argv, const char (&warm)[N]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(warm), N - 1);
}

// The text after the options byte (size must be at least 1).
inline QString textAfterOptions(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
}

inline void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace fuzz_layout
