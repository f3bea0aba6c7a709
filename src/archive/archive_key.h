// The 12-byte scrambling key of archive files. Every byte at absolute file
// offset i is XORed with key byte i % 12. The built-in values live only here,
// so the reader and porom-pack always agree.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int ARCHIVE_KEY_SIZE = 12;

// The working key: the key string repeated over 12 bytes (a longer one is cut;
// null or empty means the built-in fill value), then a fixed transform per
// position.
void deriveArchiveKey(const char* keyString, uint8_t key[ARCHIVE_KEY_SIZE]);
// The key tried when the header does not read "DX" under the working key.
void fallbackArchiveKey(uint8_t key[ARCHIVE_KEY_SIZE]);
// XORs buffer byte j with key byte (offset + j) % 12; scrambles and unscrambles.
void xorArchiveKey(void* buffer, size_t length, uint64_t offset, const uint8_t key[ARCHIVE_KEY_SIZE]);
