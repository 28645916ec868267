#pragma once

#include <cstdint>

// The pak archive layout shared by the engine's reader and the archive builder.
// Every byte of an archive (header and table included) is stored XOR-ed with
// pakScrambleKey; both sides must agree on it, so it lives here and nowhere else.
namespace Kite {

inline constexpr std::uint32_t pakMagic = 0xBAC04AC0u;
inline constexpr std::uint32_t pakVersion = 0;
inline constexpr std::uint8_t pakScrambleKey = 0xF7;

// An entry's flags byte with this bit set ends the table; nothing of that entry follows.
inline constexpr std::uint8_t pakEndOfTable = 0x80;

// Offsets and sizes are signed 32-bit inside the engine.
inline constexpr std::uint64_t pakMaxArchiveSize = 0x7FFFFFFFu;

inline constexpr std::uint8_t ScramblePakByte(std::uint8_t byte) { return byte ^ pakScrambleKey; }

}  // namespace Kite
