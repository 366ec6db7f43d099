/*
 * Keeps one atomic total of reported bytes for all threads and trims the allocator once a report
 * brings the total to the threshold.
 */
#include "Platform/Core/FreedMemory.h"

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {

std::atomic<qint64> g_pending{0};

}  // namespace

bool FreedMemory::noteFreed(qint64 bytes) {
    if (bytes <= 0) {
        return false;
    }
    const qint64 before = g_pending.fetch_add(bytes);
    if (before + bytes < kThresholdBytes) {
        return false;
    }
    // Reporting 1.5 MiB, then 0.6 MiB reaches 2 MiB: the total resets and the trim runs.
    g_pending.store(0);
    release();
    return true;
}

void FreedMemory::release() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace platform
