#pragma once

// VELAMOR_SANITIZER_BUILD is defined where this build checks every
// allocation (AddressSanitizer, from GCC or Clang): its allocations are many
// times slower than the app's, freed memory is held a while before it is
// given back, and leaks are checked as the process ends.
#if defined(__SANITIZE_ADDRESS__)
#define VELAMOR_SANITIZER_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELAMOR_SANITIZER_BUILD 1
#endif
#endif
