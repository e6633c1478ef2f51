// Appending numbers to large generated texts without the C library's
// formatting: exports of the largest fonts write millions of numbers, and a
// call to the general formatter for each costs more than everything else.
#pragma once

#include <cstdint>
#include <string>

namespace qkf {

// Characters of `value` as put_hex writes it.
inline int hex_length(std::uint32_t value) {
    if (value == 0)
        return 1;
    int bits = 32;
#if defined(__GNUC__) || defined(__clang__)
    bits -= __builtin_clz(value);
#else
    while ((value >> (bits - 1)) == 0)
        --bits;
#endif
    return 2 + (bits + 3) / 4;
}

// hex_length without a branch on the value, for sums over millions of them.
inline int hex_length_branchless(std::uint32_t value) {
#if defined(__GNUC__) || defined(__clang__)
    const int zero = value == 0 ? 1 : 0;
    return 2 + (35 - __builtin_clz(value | 1u)) / 4 - 2 * zero;
#else
    return hex_length(value);
#endif
}

// "0" for zero, else "0x" and the hex digits without leading zeros; returns
// the end of what was written (at most 10 characters).
inline char* put_hex(char* at, std::uint32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    if (value == 0) {
        *at = '0';
        return at + 1;
    }
    const int length = hex_length(value);
    at[0] = '0';
    at[1] = 'x';
    for (int i = length - 1; i >= 2; --i, value >>= 4)
        at[i] = kDigits[value & 0xFu];
    return at + length;
}

// "0x" and exactly two hex digits.
inline char* put_hex_byte(char* at, unsigned byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    at[0] = '0';
    at[1] = 'x';
    at[2] = kDigits[(byte >> 4) & 0xFu];
    at[3] = kDigits[byte & 0xFu];
    return at + 4;
}

// Decimal digits of a value that is not negative.
inline char* put_decimal(char* at, unsigned value) {
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        *at++ = digits[--count];
    return at;
}

inline void append_decimal(std::string* out, int value) {
    char text[12];
    char* at = text;
    if (value < 0) {
        *at++ = '-';
        value = -value;
    }
    out->append(text, put_decimal(at, static_cast<unsigned>(value)));
}

}  // namespace qkf
