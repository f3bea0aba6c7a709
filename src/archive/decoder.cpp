/*
 * Unpacks a packed member block: the header gives the decoded size, the encoded size and the
 * escape byte, and the stream after it is literal runs broken by escape tokens, each either the
 * escape byte itself or a back reference that copyMatch expands. Every token is checked against
 * the input end, the output start and the output end before anything is copied, so a damaged block
 * returns -1 without writing outside out.
 */
#include "archive/decoder.h"

#include "archive/archive_format.h"

#include <cstring>

namespace {

// A reference whose distance is shorter than its length repeats the last
// distance bytes; copying blocks that double in size gives the same bytes as
// a byte-by-byte copy with few moves.
void copyMatch(uint8_t* dst, uint64_t distance, uint64_t length) {
    if (distance >= length) {
        std::memcpy(dst, dst - distance, length);
        return;
    }
    // Each pass doubles the repeated span: distance 2 and length 7 copies 2 bytes, then 4
    // (distance 4), leaving 1 byte copied from 8 back, which lies on the same period.
    while (length >= distance) {
        std::memcpy(dst, dst - distance, distance);
        dst += distance;
        length -= distance;
        distance *= 2;
    }
    std::memcpy(dst, dst - distance, length);
}

}  // namespace

int64_t decodePacked(const void* block, uint64_t blockSize, void* out, uint64_t outSize) {
    const uint8_t* b = static_cast<const uint8_t*>(block);
    if (blockSize < PACKED_HEADER_SIZE) return -1;
    uint32_t decodedSize = readLe32(b + PACKED_DECODED_SIZE);
    uint32_t encodedSize = readLe32(b + PACKED_ENCODED_SIZE);
    if (encodedSize < PACKED_HEADER_SIZE || encodedSize > blockSize) return -1;
    // A null out only reports the header's size; the stream is not checked.
    if (!out) return decodedSize;
    if (outSize < decodedSize) return -1;

    const uint8_t escape = b[PACKED_ESCAPE_CODE];
    const uint8_t* in = b + PACKED_HEADER_SIZE;
    const uint8_t* inEnd = b + encodedSize;
    uint8_t* const start = static_cast<uint8_t*>(out);
    uint8_t* o = start;
    uint8_t* const oEnd = start + decodedSize;

    while (in < inEnd) {
        // Literal runs end at the next escape byte.
        const uint8_t* esc = static_cast<const uint8_t*>(std::memchr(in, escape, static_cast<size_t>(inEnd - in)));
        const uint8_t* runEnd = esc ? esc : inEnd;
        size_t run = static_cast<size_t>(runEnd - in);
        if (run > static_cast<size_t>(oEnd - o)) return -1;
        std::memcpy(o, in, run);
        o += run;
        in = runEnd;
        if (!esc) break;

        if (inEnd - in < 2) return -1;
        uint8_t k = in[1];
        in += 2;
        if (k == escape) {
            if (o == oEnd) return -1;
            *o++ = escape;
            continue;
        }
        // Token values skip the escape value itself: with escape 0x10, k 0x23 gives code 0x22, so
        // length 4 plus PACKED_MIN_MATCH, no extra length byte, and 3 distance bytes.
        unsigned code = k < escape ? k : k - 1u;
        uint64_t length = code >> 3;
        if (code & 4) {
            if (in == inEnd) return -1;
            length += static_cast<uint64_t>(*in++) << 5;
        }
        length += PACKED_MIN_MATCH;
        unsigned distanceBytes = (code & 3) + 1;
        if (distanceBytes == 4) return -1;
        if (static_cast<unsigned>(inEnd - in) < distanceBytes) return -1;
        uint64_t distance = 0;
        for (unsigned i = 0; i < distanceBytes; ++i) distance |= static_cast<uint64_t>(in[i]) << (8 * i);
        distance += 1;
        in += distanceBytes;
        // A reference may reach neither before the output's start nor past its end.
        if (distance > static_cast<uint64_t>(o - start)) return -1;
        if (length > static_cast<uint64_t>(oEnd - o)) return -1;
        copyMatch(o, distance, length);
        o += length;
    }
    // The stream must fill the output exactly; stopping short is damage too.
    return o == oEnd ? static_cast<int64_t>(decodedSize) : -1;
}
