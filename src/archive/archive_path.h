// Which archive serves a path: the path is made absolute and canonical, then
// each directory prefix from the shallowest down is tried as an archive file
// named prefix + ".DXA"; the rest of the path names the member.
#pragma once

// Writes the normalised absolute form of path (at most 255 bytes and a zero
// byte) into out: drive or \\server first, single backslashes, no ".", ".."
// or empty components, 'a' to 'z' upper-cased, Shift-JIS pairs unchanged.
// 0, or -1 when the current directory cannot be read or the result would not
// fit.
int makeAbsolutePath(const char* path, char out[256]);

// 0 with the archive's slot (holding one reference), its file name and the
// inner path (each 256 bytes, both optional); -1 when no archive serves the
// path, outputs untouched.
int locateArchive(const char* path, int* slot, char* archivePath, char* innerPath);

// For tests: called with every archive file name the full search tries.
using ArchiveCandidateObserver = void (*)(const char* candidate);
void setArchiveCandidateObserver(ArchiveCandidateObserver observer);
