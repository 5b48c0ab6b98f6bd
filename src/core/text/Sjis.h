#pragma once
// Byte-level helpers for Shift-JIS (code page 932) text. Every position in the
// system is a byte offset of this form: a double-byte character counts 2 and a
// CR LF line break counts 2.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Text of the system: Shift-JIS bytes.
using SjisString = std::string;

constexpr std::string_view kCrLf = "\r\n";

// A lead byte (0x81-0x9F or 0xE0-0xFC) starts a double-byte character.
constexpr bool IsLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// A second byte of a double-byte character: 0x40-0x7E or 0x80-0xFC.
constexpr bool IsTrailByte(unsigned char c) {
  return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// Byte length of the character that starts at pos: 2 for a lead byte followed
// by a trail byte, else 1. pos must be inside s.
std::size_t CharLength(std::string_view s, std::size_t pos);

// Offsets where each character of s begins, in order.
std::vector<std::size_t> CharStarts(std::string_view s);

// True when pos (0..size) lies on a character boundary of s.
bool IsCharBoundary(std::string_view s, std::size_t pos);

// The largest character boundary that is <= pos (pos is first limited to size).
std::size_t FloorToCharBoundary(std::string_view s, std::size_t pos);

// The smallest character boundary that is >= pos (pos is first limited to size).
std::size_t CeilToCharBoundary(std::string_view s, std::size_t pos);

// First occurrence of the single-byte character c at or after from, stepping
// over double-byte characters (a second byte equal to c does not count).
std::size_t FindByte(std::string_view s, char c, std::size_t from = 0);

// Last single-byte character of s that is one of chars (stepping over
// double-byte characters), or npos.
std::size_t FindLastOf(std::string_view s, std::string_view chars);

// Splits a text into lines at CR LF, lone CR or lone LF. A final line break
// does not start another line; an empty text has no lines.
std::vector<SjisString> SplitLines(std::string_view text);

// Joins lines with CR LF after every line (the last one included).
SjisString JoinLinesCrLf(const std::vector<SjisString>& lines);

// Decimal text of an integer, as stored in every list and file ("-5", "12").
std::string DecimalText(long long value);

}  // namespace qv
