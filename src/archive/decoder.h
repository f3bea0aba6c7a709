// Unpacks a packed archive member: a byte-oriented LZ stream in which one
// escape byte introduces either itself or a back reference.
#pragma once

#include <cstdint>

// block: the unscrambled packed block (9-byte header and stream), blockSize
// bytes long. out: outSize bytes, or null to ask only for the decoded size.
// Returns the decoded size, or -1 for a damaged block: a header that claims
// more than the block holds, a token cut short, a distance before the start
// of the output, the undefined distance code 3, or a stream that does not
// produce exactly the decoded size.
int64_t decodePacked(const void* block, uint64_t blockSize, void* out, uint64_t outSize);
