// The packed-member decoder against a plain byte-by-byte decoder of the same
// stream: both must agree on every block, damaged ones included.
#include "archive/archive_format.h"
#include "archive/decoder.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// -1 for a damaged block, else the decoded size with out filled.
int64_t referenceDecode(const uint8_t* b, size_t size, std::vector<uint8_t>& out) {
    if (size < PACKED_HEADER_SIZE) return -1;
    uint32_t decodedSize = readLe32(b), encodedSize = readLe32(b + 4);
    uint8_t e = b[8];
    if (encodedSize < PACKED_HEADER_SIZE || encodedSize > size) return -1;
    out.clear();
    for (size_t i = PACKED_HEADER_SIZE; i < encodedSize;) {
        uint8_t c = b[i++];
        if (c != e) {
            out.push_back(c);
        } else {
            if (i >= encodedSize) return -1;
            uint8_t k = b[i++];
            if (k == e) {
                out.push_back(e);
            } else {
                unsigned code = k < e ? k : k - 1u;
                uint64_t length = code >> 3;
                if (code & 4) {
                    if (i >= encodedSize) return -1;
                    length += static_cast<uint64_t>(b[i++]) << 5;
                }
                length += 4;
                unsigned n = (code & 3) + 1;
                if (n == 4 || encodedSize - i < n) return -1;
                uint64_t distance = 1;
                for (unsigned j = 0; j < n; ++j) distance += static_cast<uint64_t>(b[i + j]) << (8 * j);
                i += n;
                if (distance > out.size()) return -1;
                for (uint64_t j = 0; j < length; ++j) out.push_back(out[out.size() - distance]);
            }
        }
        if (out.size() > decodedSize) return -1;
    }
    return out.size() == decodedSize ? static_cast<int64_t>(decodedSize) : -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int64_t claimed = decodePacked(data, size, nullptr, 0);
    if (claimed < 0 || claimed > (1 << 22)) return 0;
    // Exactly the claimed size (never null, also when empty), so any write
    // past it is caught.
    std::unique_ptr<uint8_t[]> out(new uint8_t[static_cast<size_t>(claimed)]);
    int64_t got = decodePacked(data, size, out.get(), static_cast<uint64_t>(claimed));
    std::vector<uint8_t> expected;
    int64_t want = referenceDecode(data, size, expected);
    if (got != want || (got >= 0 && !std::equal(expected.begin(), expected.end(), out.get()))) std::abort();
    return 0;
}
