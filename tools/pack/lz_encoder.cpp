#include "lz_encoder.h"

#include "archive/archive_format.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Earlier positions are kept in a table of a fixed size, ROWS rows of SLOTS
// positions each, the row chosen by a hash of the 4 bytes there. A row holds
// the latest SLOTS positions of its hash, so the search at a position looks at
// no more than SLOTS candidates, whatever the input, and the table stays in the
// cache however large the input grows: packing time is linear in the input.
// Each slot keeps the 4 bytes found at its position too, so a candidate that
// only shares the hash is passed over without reading the input there (on
// bytes that do not repeat, such as a JPEG's, nearly every candidate).
constexpr int ROW_BITS = 15;
constexpr uint32_t SLOTS = 8;
// A match this long is taken at once: a longer one saves almost nothing more.
constexpr uint32_t GOOD_ENOUGH_MATCH = 256;
constexpr uint32_t NO_POSITION = UINT32_MAX;

uint32_t load4(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

uint32_t rowOf(uint32_t prefix) { return (prefix * 2654435761u) >> (32 - ROW_BITS); }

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

struct Slot {
    uint32_t position;
    uint32_t prefix;  // the 4 bytes at position
};

struct MatchFinder {
    const uint8_t* data;
    size_t size;
    std::vector<Slot> slots = std::vector<Slot>(size_t{SLOTS} << ROW_BITS, Slot{NO_POSITION, 0});
    std::vector<uint8_t> newest = std::vector<uint8_t>(size_t{1} << ROW_BITS);  // slot written last in each row

    void insert(size_t i) {
        if (i + 4 > size) return;
        uint32_t prefix = load4(data + i);
        uint32_t row = rowOf(prefix);
        uint8_t& at = newest[row];
        at = static_cast<uint8_t>((at + 1) % SLOTS);
        slots[size_t{row} * SLOTS + at] = Slot{static_cast<uint32_t>(i), prefix};
    }

    // Longest earlier match at i among the row's candidates, nearest first;
    // length 0 when none.
    void find(size_t i, uint32_t& bestLength, uint32_t& bestDistance) const {
        bestLength = 0;
        bestDistance = 0;
        if (i + PACKED_MIN_MATCH > size) return;
        const uint32_t limit = static_cast<uint32_t>(std::min<size_t>(PACKED_MAX_MATCH, size - i));
        const uint32_t prefix = load4(data + i);
        const uint32_t row = rowOf(prefix);
        const Slot* candidates = &slots[size_t{row} * SLOTS];
        for (uint32_t k = 0, s = newest[row]; k < SLOTS; ++k, s = (s + SLOTS - 1) % SLOTS) {
            const Slot& candidate = candidates[s];
            if (candidate.position == NO_POSITION || i - candidate.position > PACKED_MAX_DISTANCE) break;
            if (candidate.prefix != prefix) continue;
            const uint8_t* c = data + candidate.position;
            if (bestLength >= PACKED_MIN_MATCH && (bestLength >= limit || c[bestLength] != data[i + bestLength]))
                continue;
            uint32_t n = PACKED_MIN_MATCH;
            while (n < limit && c[n] == data[i + n]) ++n;
            if (n > bestLength) {
                bestLength = n;
                bestDistance = static_cast<uint32_t>(i - candidate.position);
                if (n >= limit || n >= GOOD_ENOUGH_MATCH) break;
            }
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
    MatchFinder finder{data, size};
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
