#pragma once

// The edition a program is built with: each edition library sets PULLDOWN_EDITION publicly.
#define PULLDOWN_BASIC 1
#define PULLDOWN_STANDARD 2
#define PULLDOWN_FULL 3

#if !defined(PULLDOWN_EDITION)
#error "Link exactly one of pulldown_full, pulldown_standard or pulldown_basic."
#endif
// Each edition also defines its own marker, so that two editions given at once (two pkg-config
// packages, say) stop the build instead of one silently overriding the other.
#if defined(PULLDOWN_EDITION_FULL) + defined(PULLDOWN_EDITION_STANDARD) + \
        defined(PULLDOWN_EDITION_BASIC) >                                 \
    1
#error "Two editions of Pulldown in one program: link exactly one of full, standard or basic."
#endif

// What an edition's interface has, for the declarations that differ between editions.
#define PULLDOWN_HAS_MOUSE (PULLDOWN_EDITION != PULLDOWN_BASIC)
#define PULLDOWN_HAS_WINDOWS (PULLDOWN_EDITION != PULLDOWN_BASIC)

namespace pulldown {

enum class Edition { Basic = PULLDOWN_BASIC, Standard = PULLDOWN_STANDARD, Full = PULLDOWN_FULL };

inline constexpr Edition kEdition = static_cast<Edition>(PULLDOWN_EDITION);
inline constexpr bool kFull = kEdition == Edition::Full;
inline constexpr bool kStandard = kEdition == Edition::Standard;
inline constexpr bool kBasic = kEdition == Edition::Basic;
inline constexpr bool kHasMouse = !kBasic;

}  // namespace pulldown
