// A file of the fuzzer's own, for readers that take a path: made empty under
// /tmp when the fuzzer starts and removed when it ends.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace fuzz {

namespace detail {

inline std::string scratchPath;

inline void RemoveScratchFile() { unlink(scratchPath.c_str()); }

}  // namespace detail

inline std::string MakeScratchFile() {
    char name[] = "/tmp/quil-fuzz-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) std::abort();
    close(fd);
    detail::scratchPath = name;
    std::atexit(detail::RemoveScratchFile);
    return name;
}

}  // namespace fuzz
