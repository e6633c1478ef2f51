// Replacement global operator new and delete that keep a running total of the
// bytes held. Sizes come from the C allocator, so delete needs no header.
#include "counting_allocator.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// The benchmark is single-threaded; plain counters are enough.
std::size_t live = 0;
std::size_t peak = 0;

void* allocate(std::size_t size) noexcept {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr) {
        live += malloc_usable_size(block);
        peak = live > peak ? live : peak;
    }
    return block;
}

void release(void* block) noexcept {
    if (block != nullptr) {
        live -= malloc_usable_size(block);
        std::free(block);
    }
}

void* allocate_or_abort(std::size_t size) noexcept {
    void* block = allocate(size);
    if (block == nullptr) {
        std::fputs("bench_fontcore: out of memory\n", stderr);
        std::abort();
    }
    return block;
}

}  // namespace

namespace counting_allocator {

std::size_t live_bytes() {
    return live;
}
std::size_t peak_bytes() {
    return peak;
}
void reset_peak() {
    peak = live;
}

}  // namespace counting_allocator

void* operator new(std::size_t size) {
    return allocate_or_abort(size);
}
void* operator new[](std::size_t size) {
    return allocate_or_abort(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void operator delete(void* block) noexcept {
    release(block);
}
void operator delete[](void* block) noexcept {
    release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    release(block);
}
