#include "lz_encoder.h"

#include "archive/archive_format.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr int HASH_BITS = 16;
constexpr int MAX_CHAIN = 64;
constexpr int32_t NO_POSITION = -1;

uint32_t hash4(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return (v * 2654435761u) >> (32 - HASH_BITS);
}

uint32_t distanceBytes(uint32_t distance) {
    uint32_t d = distance - 1;
    return d < 0x100 ? 1 : d < 0x10000 ? 2 : 3;
}

// Stream bytes a reference costs.
uint32_t referenceCost(uint32_t length, uint32_t distance) {
    return 2 + (length - PACKED_MIN_MATCH >= 32 ? 1 : 0) + distanceBytes(distance);
}

uint8_t rarestByte(const uint8_t* data, size_t size) {
    std::array<size_t, 256> counts{};
    for (size_t i = 0; i < size; ++i) ++counts[data[i]];
    return static_cast<uint8_t>(std::min_element(counts.begin(), counts.end()) - counts.begin());
}

struct MatchFinder {
    const uint8_t* data;
    size_t size;
    std::vector<int32_t> head;
    std::vector<int32_t> previous;

    void insert(size_t i) {
        if (i + 4 > size) return;
        uint32_t h = hash4(data + i);
        previous[i] = head[h];
        head[h] = static_cast<int32_t>(i);
    }

    // Longest earlier match at i within reach; length 0 when none.
    void find(size_t i, uint32_t& bestLength, uint32_t& bestDistance) const {
        bestLength = 0;
        bestDistance = 0;
        if (i + PACKED_MIN_MATCH > size) return;
        size_t limit = std::min<size_t>(PACKED_MAX_MATCH, size - i);
        int32_t candidate = head[hash4(data + i)];
        for (int chain = 0; candidate != NO_POSITION && chain < MAX_CHAIN; ++chain) {
            size_t c = static_cast<size_t>(candidate);
            if (i - c > PACKED_MAX_DISTANCE) break;
            if (data[c + bestLength] == data[i + bestLength] || bestLength == 0) {
                size_t n = 0;
                while (n < limit && data[c + n] == data[i + n]) ++n;
                if (n > bestLength) {
                    bestLength = static_cast<uint32_t>(n);
                    bestDistance = static_cast<uint32_t>(i - c);
                    if (n == limit) break;
                }
            }
            candidate = previous[c];
        }
    }
};

}  // namespace

void appendReference(std::vector<uint8_t>& out, uint8_t escape, uint32_t length, uint32_t distance) {
    uint32_t extra = length - PACKED_MIN_MATCH;
    uint32_t bytes = distanceBytes(distance);
    uint32_t code = ((extra & 31) << 3) | (extra >= 32 ? 4 : 0) | (bytes - 1);
    out.push_back(escape);
    out.push_back(static_cast<uint8_t>(code < escape ? code : code + 1));
    if (extra >= 32) out.push_back(static_cast<uint8_t>(extra >> 5));
    for (uint32_t i = 0, d = distance - 1; i < bytes; ++i) out.push_back(static_cast<uint8_t>(d >> (8 * i)));
}

std::vector<uint8_t> encodePacked(const uint8_t* data, size_t size) {
    const uint8_t escape = rarestByte(data, size);
    std::vector<uint8_t> out(PACKED_HEADER_SIZE);
    out.reserve(PACKED_HEADER_SIZE + size + size / 64 + 16);
    MatchFinder finder{data, size, std::vector<int32_t>(1u << HASH_BITS, NO_POSITION), std::vector<int32_t>(size)};
    size_t i = 0;
    while (i < size) {
        uint32_t length, distance;
        finder.find(i, length, distance);
        if (length >= PACKED_MIN_MATCH && length > referenceCost(length, distance)) {
            appendReference(out, escape, length, distance);
            for (size_t end = i + length; i < end; ++i) finder.insert(i);
            continue;
        }
        out.push_back(data[i]);
        if (data[i] == escape) out.push_back(escape);
        finder.insert(i);
        ++i;
    }
    writeLe32(out.data() + PACKED_DECODED_SIZE, static_cast<uint32_t>(size));
    writeLe32(out.data() + PACKED_ENCODED_SIZE, static_cast<uint32_t>(out.size()));
    out[PACKED_ESCAPE_CODE] = escape;
    return out;
}
