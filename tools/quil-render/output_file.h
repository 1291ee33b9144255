// Where a writer's bytes go. A file is written unnamed (or under a hidden
// name) in its folder and takes its name only once complete and on the
// disk, replacing what was there (a symbolic link itself, never the link's
// target) with that file's mode and owner, so that a failed, interrupted or
// killed run leaves the old file as it was and two runs at once each leave
// a whole file; a FIFO or device the name leads to is written directly,
// and so is standard output. Every failure keeps the system's reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/replacing-file/replacing_file.h"

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Removes the temporary file unless it was committed.
    ~OutputFile();

    // false when the file cannot be written, with `Error()` saying why.
    bool Open(const std::string& path);
    // As `Open`, for one of several files written at once: a second signal
    // does not remove it. Until it takes its name it has none where the file
    // system allows; elsewhere the next run removes its hidden name.
    bool OpenOneOfMany(const std::string& path);
    bool OpenStandardOutput();

    bool Write(const void* bytes, std::size_t count);
    // Whether the output can be read back and written over (a file, not a
    // pipe).
    bool Seekable() const { return m_bSeekable; }
    // The position after `lseek`; negative on failure.
    std::int64_t Seek(std::int64_t offset, int whence);
    // Reads up to count bytes at offset without moving the position; the
    // bytes read, 0 at the end, negative on failure.
    std::int64_t ReadAt(std::int64_t offset, void* bytes, std::size_t count) const;
    // The output's size in bytes, or a negative number.
    std::int64_t Size() const;
    // Puts the file on the disk, closes it and gives it its name; false when
    // the last bytes did not reach the disk or the name cannot be taken.
    bool Commit();
    // Commit's first step, on any thread: puts the bytes on the disk.
    bool Settle();
    // Commit without putting the folder's new name on the disk, which
    // `SyncFolder` does once for many files.
    bool CommitName();
    // The folder a file at path is in.
    static std::string FolderOf(const std::string& path);
    // Puts the names in the folder on the disk; false with the reason
    // ("FOLDER: reason") when that failed.
    static bool SyncFolder(const std::string& folder, std::string* error);
    // After a failure: removes the temporary file; a direct output stays.
    void Abandon();

    // "NAME: reason" for the first failure.
    std::string Error() const;
    // The reason of a failure the system gave none for (an encoder's).
    void SetReason(const std::string& reason) {
        if (m_reason.empty()) m_reason = reason;
    }
    // The output's name, "standard output" for it.
    const std::string& Name() const { return m_name; }

private:
    bool OpenFile(const std::string& path, bool bWatched);
    bool Named(bool bSyncFolder);
    bool Fail();
    int Descriptor() const { return m_bReplacing ? m_file.Descriptor() : m_direct; }

    std::string m_name;
    std::string m_reason;
    int m_folder = -1;
    ReplacingFile m_file;
    bool m_bReplacing = false;
    bool m_bWatched = false;      // the file a second signal removes
    std::size_t m_unstarted = 0;  // bytes written since the last were started for the disk
    int m_direct = -1;            // a FIFO, a device or standard output
    bool m_bOwnsDirect = false;
    bool m_bSeekable = false;
};
