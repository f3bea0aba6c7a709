// What the game's file code needs of the Windows file functions, on POSIX.
// Paths are Shift-JIS byte strings in Windows form: drive C: is "/", '\' and
// '/' separate components (a trail byte 0x5C never does), and a component that
// does not exist exactly is matched ASCII-case-insensitively in its directory.
// Files on disk carry UTF-8 (NFC) names. A directory whose name has no
// Shift-JIS spelling stands in for a drive of its own (D: on) when the current
// directory lies in it, so that the current directory can still be written;
// so does a current directory whose Windows form is too long for the archive
// search to find anything inside it.
#pragma once

#include <cstdint>
#include <string>

constexpr uint32_t WIN_MAX_PATH = 260;

// The archive search builds its names, a normalised path or an archive's, in
// 256 bytes: 255 and a zero byte. The current directory leaves room below it
// for a relative path of up to 63 bytes and the backslash that joins it: twice
// and more the longest the game opens ("画像\" and a file name, 30 bytes), so
// that an asset named a little longer still fits. A longer current directory stands in
// for a drive of its own.
constexpr uint32_t WIN_ROOM_FOR_RELATIVE_PATHS = 64;
constexpr uint32_t WIN_LONGEST_CURRENT_DIRECTORY = 255 - WIN_ROOM_FOR_RELATIVE_PATHS;

using WinHandle = int;
constexpr WinHandle WIN_INVALID_HANDLE = -1;

// Opens an existing regular file for reading (CreateFileA with read access and
// OPEN_EXISTING). Directories, FIFOs, devices, invalid Shift-JIS, other drives,
// network paths and paths of WIN_MAX_PATH bytes or more fail, without blocking.
WinHandle winOpenForReading(const char* sjisPath);
bool winGetFileSize(WinHandle h, uint64_t& size);
// Moves the file pointer to an absolute position; a negative one fails.
bool winSetFilePointer(WinHandle h, int64_t position);
// Reads up to n bytes at the file pointer; got is what was really read.
bool winReadFile(WinHandle h, void* buffer, uint64_t n, uint64_t& got);
bool winCloseHandle(WinHandle h);

// GetCurrentDirectoryA: writes the current directory in Windows form ("C:\work\x",
// "C:\" at the root, "D:\x" below a directory that stands in as drive D:; the
// real one at most WIN_LONGEST_CURRENT_DIRECTORY bytes) and
// returns its length; when the buffer is too small, returns the size needed
// (with the zero byte) and writes nothing; 0 on failure.
uint32_t winGetCurrentDirectory(uint32_t bufferSize, char* buffer);
// SetCurrentDirectoryA.
bool winSetCurrentDirectory(const char* sjisPath);

// The native (UTF-8) path a Windows-form path stands for; false when it has none.
bool winPathToNative(const char* sjisPath, std::string& native);

// Tests may answer the current directory themselves (a Shift-JIS Windows-form
// string); null restores the real one.
using WinCurrentDirectorySource = bool (*)(std::string& sjisDirectory);
void winSetCurrentDirectorySource(WinCurrentDirectorySource source);

// Forgets the directories that stand in for drives, so that the next one is
// logged again (a new kit start writes a new log).
void winForgetStandInDrives();
