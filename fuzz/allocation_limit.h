// Reports a reader that allocates more than its input justifies: while a
// body runs, any single allocation above a bound aborts with the stack of
// the allocation, so that the fuzzer keeps the input.
#pragma once

#include <sanitizer/allocator_interface.h>
#include <sanitizer/common_interface_defs.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace detail {

inline bool watching = false;
inline std::size_t limit = 0;

inline void OnMalloc(const volatile void*, std::size_t size) {
    if (!watching || size <= limit) return;
    watching = false;
    std::fprintf(stderr, "allocation of %zu bytes exceeds the bound of %zu bytes for this input\n",
                 size, limit);
    __sanitizer_print_stack_trace();
    std::abort();
}

inline void OnFree(const volatile void*) {}

}  // namespace detail

template <typename Body>
void WithAllocationLimit(std::size_t limit, Body body) {
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(detail::OnMalloc, detail::OnFree);
    if (!installed) std::abort();
    detail::limit = limit;
    detail::watching = true;
    body();
    detail::watching = false;
}

}  // namespace fuzz
