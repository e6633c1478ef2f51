// Counts the bytes held through operator new, so the benchmark can report the
// peak memory an operation needs. The counting replaces the global operators.
#pragma once

#include <cstddef>

namespace counting_allocator {

std::size_t live_bytes();
std::size_t peak_bytes();
// Starts a new peak from what is held now.
void reset_peak();

}  // namespace counting_allocator
