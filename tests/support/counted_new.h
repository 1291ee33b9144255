// Replaces the program's operator new and delete so that a test can count
// allocations: every allocation passes its size to `CountAllocation`, which
// the test program defines. Include it in exactly one file of a test program.
#pragma once

#include <cstdlib>
#include <new>

void CountAllocation(std::size_t size);

namespace counted_new {
inline void* Allocate(std::size_t size) {
    CountAllocation(size);
    return std::malloc(size == 0 ? 1 : size);
}
}  // namespace counted_new

void* operator new(std::size_t size) {
    if (void* p = counted_new::Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = counted_new::Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counted_new::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counted_new::Allocate(size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
