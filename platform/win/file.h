// The framework's file class over POSIX files, with Windows path rules:
// backslash separates components and each component is matched without
// regard to letter case, so "DAT\FONT8.BMP" opens dat/Font8.bmp.
#pragma once

#include <ctime>
#include <string>

#include "platform/win/win_types.h"

constexpr int kMaxPath = 260;

struct CFileStatus {
    enum Attribute : BYTE { normal = 0x00, readOnly = 0x01 };

    std::time_t m_ctime = 0;  // creation time
    std::time_t m_mtime = 0;  // last modification time
    std::time_t m_atime = 0;  // last access time
    LONG m_size = 0;          // bytes
    BYTE m_attribute = 0;
    char m_szFullName[kMaxPath] = {};
};

// Why an open failed; filled only when the caller passes one.
struct CFileException {
    enum Cause {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
    };

    int m_cause = 0;
    int m_lOsError = 0;
};

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };

    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    virtual ~CFile();

    // Position of the next read, in bytes from the start.
    virtual LONG GetPosition() const;
    // Stores the name only.
    virtual void SetFilePath(const char* path);
    // 1 when the file opened, 0 otherwise.
    virtual BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr);
    // New position, or -1 when the file is not open or the seek failed.
    virtual LONG Seek(LONG offset, UINT from);
    // Bytes read; 0 at the end or when not open.
    virtual UINT Read(void* buffer, UINT count);
    virtual void Close();
    virtual BOOL GetStatus(CFileStatus& status) const;

    bool IsOpen() const { return m_fd >= 0; }

    std::string m_strFileName;

protected:
    int m_fd = -1;
};

// The path on this file system that a Windows path names: backslashes become
// separators and each component is matched case-insensitively against what
// exists (the same spelling when it exists, else the first match in
// directory order). Components that do not exist are kept as given.
std::string ResolveWindowsPath(const std::string& windowsPath);
