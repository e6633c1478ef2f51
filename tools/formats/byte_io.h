// Little-endian fields of binary font formats, read with bounds checked by
// the caller and written by appending to a byte string.
#pragma once

#include <cstdint>
#include <string>

namespace qkf {

// Reads a 16-bit value low byte first, so bytes 0x34 0x12 give 0x1234; each char goes through
// unsigned char so bytes of 0x80 and up are not sign-extended. The caller must know offset + 1 is
// inside bytes.
inline std::uint32_t le16_at(const std::string& bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + 1])) << 8;
}

inline std::uint32_t le32_at(const std::string& bytes, std::size_t offset) {
    // The low half comes from offset and the high half from offset + 2, shifted up 16, so four
    // bytes must be present.
    return le16_at(bytes, offset) | le16_at(bytes, offset + 2) << 16;
}

inline void put_le16(std::string* out, std::uint32_t value) {
    out->push_back(static_cast<char>(value & 0xFFu));
    out->push_back(static_cast<char>((value >> 8) & 0xFFu));
}

inline void put_le32(std::string* out, std::uint32_t value) {
    // The low 16 bits go first, so 0x12345678 appends 78 56 34 12.
    put_le16(out, value & 0xFFFFu);
    put_le16(out, value >> 16);
}

// Overwrites two bytes already in out, which must hold offset + 1, so a field can be filled in
// after later bytes are appended.
inline void set_le16(std::string* out, std::size_t offset, std::uint32_t value) {
    (*out)[offset] = static_cast<char>(value & 0xFFu);
    (*out)[offset + 1] = static_cast<char>((value >> 8) & 0xFFu);
}

inline void set_le32(std::string* out, std::size_t offset, std::uint32_t value) {
    set_le16(out, offset, value & 0xFFFFu);
    set_le16(out, offset + 2, value >> 16);
}

}  // namespace qkf
