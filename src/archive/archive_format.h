// Byte layout of an archive file, shared by the reader and porom-pack.
// All integers are little-endian and unsigned.
#pragma once

#include <cstdint>

constexpr uint32_t ARCHIVE_HEADER_SIZE = 24;
constexpr uint16_t ARCHIVE_MAX_VERSION = 3;
constexpr uint8_t ARCHIVE_SIGNATURE_0 = 'D';
constexpr uint8_t ARCHIVE_SIGNATURE_1 = 'X';

// Header fields (offsets in the header).
constexpr uint32_t HEADER_SIGNATURE = 0;
constexpr uint32_t HEADER_VERSION = 2;
constexpr uint32_t HEADER_TABLE_SIZE = 4;
constexpr uint32_t HEADER_DATA_OFFSET = 8;
constexpr uint32_t HEADER_TABLE_OFFSET = 12;
constexpr uint32_t HEADER_FILE_TABLE_OFFSET = 16;
constexpr uint32_t HEADER_DIR_TABLE_OFFSET = 20;

// File entry fields (offsets in an entry); versions below 2 have no packed size.
constexpr uint32_t ENTRY_NAME_OFFSET = 0;
constexpr uint32_t ENTRY_ATTRIBUTES = 4;
constexpr uint32_t ENTRY_CREATE_TIME = 8;
constexpr uint32_t ENTRY_OTHER_TIME = 16;
constexpr uint32_t ENTRY_WRITE_TIME = 24;
constexpr uint32_t ENTRY_DATA_OFFSET = 32;
constexpr uint32_t ENTRY_DATA_SIZE = 36;
constexpr uint32_t ENTRY_PACKED_SIZE = 40;
constexpr uint32_t ENTRY_SIZE_OLD = 40;
constexpr uint32_t ENTRY_SIZE = 44;
constexpr uint32_t ENTRY_STORED = 0xFFFFFFFF;  // packed size of a stored member
constexpr uint32_t ATTRIBUTE_DIRECTORY = 0x10;
constexpr uint32_t ATTRIBUTE_ARCHIVE = 0x20;

// Directory record fields.
constexpr uint32_t DIR_RESERVED = 0;
constexpr uint32_t DIR_PARENT_OFFSET = 4;
constexpr uint32_t DIR_ENTRY_COUNT = 8;
constexpr uint32_t DIR_FIRST_ENTRY_OFFSET = 12;
constexpr uint32_t DIR_RECORD_SIZE = 16;
constexpr uint32_t DIR_NO_PARENT = 0xFFFFFFFF;

// Name record: word count, byte sum, upper-cased name padded to words, then
// the name as stored with a zero byte.
constexpr uint32_t NAME_WORD_COUNT = 0;
constexpr uint32_t NAME_BYTE_SUM = 2;
constexpr uint32_t NAME_UPPER = 4;

// Packed block header.
constexpr uint32_t PACKED_DECODED_SIZE = 0;
constexpr uint32_t PACKED_ENCODED_SIZE = 4;
constexpr uint32_t PACKED_ESCAPE_CODE = 8;
constexpr uint32_t PACKED_HEADER_SIZE = 9;
// Longest reference and farthest distance of the packed stream.
constexpr uint32_t PACKED_MIN_MATCH = 4;
constexpr uint32_t PACKED_MAX_MATCH = 4 + 31 + (255 << 5);  // 8,195
constexpr uint32_t PACKED_MAX_DISTANCE = 1u << 24;
// No stream byte yields more than this many output bytes (a 4-byte reference
// of the longest length), which bounds what a packed block may claim.
constexpr uint64_t PACKED_MAX_EXPANSION = 2049;

inline uint32_t archiveEntrySize(uint32_t version) { return version < 2 ? ENTRY_SIZE_OLD : ENTRY_SIZE; }

inline uint16_t readLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t readLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
inline void writeLe16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void writeLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A Shift-JIS lead byte starts a two-byte character whose trail byte is never
// a separator and never upper-cased.
inline bool isSjisLead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline uint8_t upperAscii(uint8_t b) { return (b >= 'a' && b <= 'z') ? static_cast<uint8_t>(b - 'a' + 'A') : b; }
