/*
 * Bit flags for block animations, with a four-bit curve field.
 */
#pragma once

namespace platform {

// Flags of a block animation (View::animate). The curve occupies bits 16-19.
enum AnimationOption : unsigned {
    AnimationOptionNone = 0,
    AnimationOptionLayoutSubviews = 1u << 0,
    AnimationOptionAllowUserInteraction = 1u << 1,
    AnimationOptionBeginFromCurrentState = 1u << 2,
    AnimationOptionRepeat = 1u << 3,
    AnimationOptionAutoreverse = 1u << 4,
    // Zero, so ease-in-out applies when no curve bits are set; the curve mask extracts the field.
    AnimationOptionCurveEaseInOut = 0u << 16,
    AnimationOptionCurveEaseIn = 1u << 16,
    AnimationOptionCurveEaseOut = 2u << 16,
    AnimationOptionCurveLinear = 3u << 16,
};
using AnimationOptions = unsigned;

inline constexpr unsigned kAnimationCurveMask = 0xFu << 16;

}  // namespace platform
