// The key by which a name is looked up in an archive's tables: the name
// upper-cased (ASCII letters only, Shift-JIS pairs as they are), zero-padded
// to whole 4-byte words, with the sum of its bytes. The reader and porom-pack
// make it the same way.
#pragma once

#include <cstdint>

constexpr int NAME_KEY_SIZE = 1024;

struct NameKey {
    uint8_t upperName[NAME_KEY_SIZE];
    uint16_t byteSum;
    uint16_t wordCount;
};

// Length of the name read (up to its end or a backslash), or -1 when it does
// not fit a key.
int makeNameKey(const char* name, NameKey* key);
