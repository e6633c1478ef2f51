// The two large fonts the killed-save test alternates between, shared by the
// test and the program it kills: every value differs between the variants, so
// a file mixing the two can never pass for either.
#pragma once

#include <cstdint>

inline int killed_save_value(int c, int x, int y, int variant) {
    const auto seed = static_cast<std::uint32_t>(c * 65536 + x * 256 + y + 1) +
                      static_cast<std::uint32_t>(variant) * 0x9E3779B9u;
    return static_cast<int>(seed * 2654435761u);
}

// Each variant's transparent colour, so the headers differ too.
inline int killed_save_transparent(int variant) {
    return 0x00102030 + variant;
}
