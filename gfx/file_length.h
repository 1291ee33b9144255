// The length of a file, for checking a header's sizes against what the
// file really holds.
#pragma once

#include <cstdint>

#include "platform/win/file.h"

// Bytes in the file; its position is left where it was. A file that cannot
// seek counts as ending at its position.
inline std::int64_t FileLength(CFile& file) {
    const LONG position = file.GetPosition();
    const LONG end = file.Seek(0, CFile::end);
    file.Seek(position, CFile::begin);
    return end < 0 ? position : end;
}
