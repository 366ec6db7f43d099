#pragma once

#include <QtGlobal>

namespace platform {

// Gives memory the program has freed back to the system. Large pictures are
// decoded on the threads of the pool, so their bitmaps sit in the allocator's
// per-thread areas; when a cache lets them go, the allocator keeps the freed
// pages between pictures still alive, and the resident set grows far past
// what is in use. Callers that free much at a time report it here, and once
// kThresholdBytes have been reported the free pages of every area are
// returned (glibc's malloc_trim; elsewhere nothing happens).
//
// Thread-safe; the release itself takes about a millisecond per hundred MiB
// of heap.
class FreedMemory {
  public:
    static constexpr qint64 kThresholdBytes = qint64(2) * 1024 * 1024;

    // Counts `bytes` as freed; returns the pages once the threshold is
    // reached. True when it did.
    static bool noteFreed(qint64 bytes);
    // Returns the free pages now.
    static void release();
};

}  // namespace platform
