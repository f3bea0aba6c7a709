// Packs bytes into the escape-byte LZ block that archive members use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The whole packed block: 9-byte header, then the token stream. The escape
// byte is the rarest byte value of the input; back references come from hash
// chains over 4-byte prefixes.
std::vector<uint8_t> encodePacked(const uint8_t* data, size_t size);

// One back reference as its token bytes (escape, code, optional length byte,
// 1 to 3 distance bytes); for tests that build streams by hand.
void appendReference(std::vector<uint8_t>& out, uint8_t escape, uint32_t length, uint32_t distance);
