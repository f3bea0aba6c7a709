// The packed-member decoder on hand-made token streams and on packer output.
#include "archive/archive_format.h"
#include "archive/decoder.h"
#include "lz_encoder.h"
#include "sample_bytes.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds a packed block by hand. The decoded size goes at offset 0 and the encoded size (header
// plus stream) at offset 4. The escape byte goes at offset 8, then the token stream follows. The
// damage cases below overwrite these same fields so that they disagree.
Bytes block(uint32_t decodedSize, uint8_t escape, const Bytes& stream) {
    Bytes b(PACKED_HEADER_SIZE);
    writeLe32(b.data(), decodedSize);
    writeLe32(b.data() + 4, static_cast<uint32_t>(PACKED_HEADER_SIZE + stream.size()));
    b[8] = escape;
    b.resize(PACKED_HEADER_SIZE + stream.size());
    if (!stream.empty()) std::memcpy(b.data() + PACKED_HEADER_SIZE, stream.data(), stream.size());
    return b;
}

// The first call passes no buffer and gets back only the header's decoded size. The second call
// decodes into a buffer of that size. The buffer is pre-filled with 0xEE, so any byte the decoder
// leaves unwritten shows up in the comparison. A negative first result leaves the buffer empty.
int64_t decode(const Bytes& b, Bytes& out) {
    int64_t size = decodePacked(b.data(), b.size(), nullptr, 0);
    out.assign(size > 0 ? static_cast<size_t>(size) : 0, 0xEE);
    return decodePacked(b.data(), b.size(), out.data(), out.size());
}

// The reference of a back reference: a byte-by-byte copy.
void naiveCopy(Bytes& out, uint32_t distance, uint32_t length) {
    // Copies one byte at a time so that an overlapping reference repeats its own output. After
    // "A", distance 1 length 5 gives "AAAAAA", which a single copy of the source range would not.
    for (uint32_t i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
}

struct StreamCase {
    const char* what;
    uint32_t decodedSize;
    Bytes stream;
    Bytes expected;
};

// Traced with escape 0x10: after an escape, a code equal to the escape is a literal escape, and a
// code above it is taken minus one. Bits 3 to 7 of the code add to a length of 4, bit 2 adds a
// length byte worth 32 each, and low bits 0 mean one distance byte holding distance minus one. So
// 0x11 becomes 0x10, giving length 6, and 0x02 gives distance 3. 0x0C with length byte 0x01 gives
// 4+1+32 = 37.
TEST(Decoder, HandMadeStreams) {
    const StreamCase cases[] = {
        {"no escape byte: the stream itself", 3, {0x41, 0x42, 0x43}, bytesOf("ABC")},
        {"code above the escape byte, length 6 distance 3", 9, {0x41, 0x42, 0x43, 0x10, 0x11, 0x02}, bytesOf("ABCABCABC")},
        {"escape twice is the escape byte", 1, {0x10, 0x10}, {0x10}},
        {"code below the escape byte taken unchanged", 6, {0x41, 0x10, 0x08, 0x00}, bytesOf("AAAAAA")},
        {"distance 1 length 10 repeats the last byte", 11, {0x5A, 0x10, 0x31, 0x00}, Bytes(11, 0x5A)},
        {"length byte before the distance: 37 at distance 1", 38, {0x51, 0x10, 0x0C, 0x01, 0x00}, Bytes(38, 0x51)},
        {"empty stream", 0, {}, {}},
    };
    for (const StreamCase& c : cases) {
        Bytes out;
        // Every case uses escape 0x10. The header's decoded size must match what the stream
        // produces, as the damage cases show.
        EXPECT_EQ(decode(block(c.decodedSize, 0x10, c.stream), out), c.decodedSize) << c.what;
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

// decode() depends on this: with no buffer, only the header is read. The stream 0x10 0x03 carries
// distance code 3, which is refused when parsed.
TEST(Decoder, WithoutBufferOnlyReportsTheSize) {
    Bytes b = block(1234, 0x10, {0x10, 0x03});  // damaged, but not looked at
    EXPECT_EQ(decodePacked(b.data(), b.size(), nullptr, 0), 1234);
}

TEST(Decoder, DamagedBlocksAreRefused) {
    struct Damage {
        const char* what;
        Bytes block;
        uint64_t outSize;
    };
    Bytes shortHeader(8, 0);
    Bytes claimsMore = block(3, 0x10, bytesOf("ABC"));
    writeLe32(claimsMore.data() + 4, 13);
    Bytes claimsLess = block(0, 0x10, {});
    // Offset 8 holds the escape byte, so an encoded size of 8 ends inside the header.
    writeLe32(claimsLess.data() + 4, 8);
    const Damage cases[] = {
        {"block shorter than its header", shortHeader, 0},
        {"encoded size past the block", claimsMore, 3},
        {"encoded size inside the header", claimsLess, 0},
        {"distance before the start of the output", block(4, 0x10, {0x10, 0x11, 0x00}), 4},
        {"distance beyond the bytes produced", block(6, 0x10, {0x41, 0x10, 0x08, 0x01}), 6},
        {"distance code 3", block(5, 0x10, {0x41, 0x10, 0x03}), 5},
        {"escape at the end", block(2, 0x10, {0x41, 0x10}), 2},
        {"length byte missing", block(40, 0x10, {0x41, 0x10, 0x0C}), 40},
        {"distance byte missing", block(7, 0x10, {0x41, 0x10, 0x11}), 7},
        {"second distance byte missing", block(7, 0x10, {0x41, 0x10, 0x02, 0x00}), 7},
        {"literals past the decoded size", block(2, 0x10, bytesOf("ABC")), 2},
        {"escaped byte past the decoded size", block(1, 0x10, {0x41, 0x10, 0x10}), 1},
        {"reference past the decoded size", block(5, 0x10, {0x41, 0x10, 0x31, 0x00}), 5},
        {"fewer bytes than the decoded size", block(5, 0x10, bytesOf("ABC")), 5},
        {"output buffer smaller than the decoded size", block(3, 0x10, bytesOf("ABC")), 2},
    };
    for (const Damage& c : cases) {
        // One guard byte past outSize, set to 0xEE, catches any write beyond the size the decoder
        // was given. The last case gives 2 bytes for a 3-byte member.
        Bytes out(c.outSize + 1, 0xEE);
        EXPECT_EQ(decodePacked(c.block.data(), c.block.size(), out.data(), c.outSize), -1) << c.what;
        EXPECT_EQ(out[c.outSize], 0xEE) << c.what << ": wrote past the output";
    }
}

TEST(Decoder, EveryLengthAndDistanceWidthMatchesAByteCopy) {
    // The pairs 256/257 and 65536/65537 straddle the points where the number of distance bytes
    // changes. Distances 1 and 3 give copies that overlap themselves.
    const uint32_t distances[] = {1, 3, 256, 257, 65536, 65537, 70000};
    for (uint32_t distance : distances) {
        // The escape byte 0 is doubled in the prefix's stream form.
        Bytes prefix = patternBytes(distance, distance);
        Bytes prefixStream;
        for (uint8_t b : prefix) {
            prefixStream.push_back(b);
            if (b == 0) prefixStream.push_back(0);
        }
        std::vector<uint32_t> lengths;
        // Lengths step by 1 up to 300 and by 41 after that; for distances above 300 they step by
        // 251 and then 291. The list always ends on PACKED_MAX_MATCH itself, so short lengths are
        // all tried and long ones are sampled.
        for (uint32_t length = PACKED_MIN_MATCH; length < PACKED_MAX_MATCH;
             length += (distance > 300 ? 251 : 1) + (length > 300 ? 40 : 0))
            lengths.push_back(length);
        lengths.push_back(PACKED_MAX_MATCH);
        for (uint32_t len : lengths) {
            Bytes stream = prefixStream;
            Bytes expected = prefix;
            appendReference(stream, 0, len, distance);
            naiveCopy(expected, distance, len);
            Bytes out;
            // The decoded size is prefix plus copy, for example 3 + 4 = 7 bytes for distance 3 and
            // length 4. Escape 0 matches the doubled zeros in the stream.
            ASSERT_EQ(decode(block(static_cast<uint32_t>(expected.size()), 0, stream), out),
                      static_cast<int64_t>(expected.size()))
                << "length " << len << " distance " << distance;
            ASSERT_EQ(out, expected) << "length " << len << " distance " << distance;
        }
    }
}

TEST(Decoder, PackerOutputRoundTrips) {
    // Random bytes, then copies of them at distances across the widths of
    // 1, 2 and 3 distance bytes, runs of 4 to 8,196 bytes, text and escapes.
    Bytes data = patternBytes(70000, 7);
    for (uint32_t distance : {255u, 256u, 257u, 65535u, 65536u, 65537u}) {
        size_t from = data.size() - distance;
        // For distance 255 the 300-byte copy overlaps bytes this same loop has just appended.
        for (uint32_t i = 0; i < 300; ++i) data.push_back(data[from + i]);
    }
    // Under the length coding traced above, 35 is the longest length without a length byte, and 36
    // is the first that needs one. 8195 = 4 + 255·32 + 31 is the longest length a single reference
    // can state. A 0x99 follows each run.
    for (uint32_t run : {4u, 5u, 35u, 36u, 37u, 8195u, 8196u}) {
        data.insert(data.end(), run, static_cast<uint8_t>(run));
        data.push_back(0x99);
    }
    for (int i = 0; i < 200; ++i) {
        std::string line = "line " + std::to_string(i % 17) + " of the asset list\n";
        data.insert(data.end(), line.begin(), line.end());
    }
    for (size_t size : {size_t{0}, size_t{1}, size_t{4}, data.size()}) {
        Bytes input(data.begin(), data.begin() + static_cast<long>(size));
        Bytes packed = encodePacked(input.data(), input.size());
        Bytes out;
        ASSERT_EQ(decode(packed, out), static_cast<int64_t>(size));
        EXPECT_EQ(out, input);
        if (size == data.size()) {
            // The input is 93,195 bytes, and the first 70,000 are random. The other 23,195 bytes
            // (copies, runs and text) must pack into roughly the 2,000 bytes left under this
            // bound.
            EXPECT_LT(packed.size(), 72000u);  // the copies were found
        }
    }
}

// The benchmark's inputs: copies from anywhere in 2 MiB, long runs that fill
// the search table with one prefix, bytes that never repeat.
TEST(Decoder, PackerOutputOfLargeInputsRoundTrips) {
    // Each generator makes 2 MiB (2 << 20). Comparing inside EXPECT_TRUE reports a failure without
    // printing both buffers.
    for (auto make : {literalHeavyBytes, runHeavyBytes, randomBytes}) {
        Bytes input = make(2 << 20);
        Bytes packed = encodePacked(input.data(), input.size());
        Bytes out;
        ASSERT_EQ(decode(packed, out), static_cast<int64_t>(input.size()));
        EXPECT_TRUE(out == input);
    }
}

}  // namespace
