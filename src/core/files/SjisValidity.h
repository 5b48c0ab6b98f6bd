#pragma once
// Structural check of Shift-JIS (code page 932) bytes, for texts read from
// disk before they are shown.
#include <cstddef>
#include <string_view>

namespace qv {

// True when every byte of bytes belongs to a well-formed character: a single
// byte 0x00-0x7F or 0xA1-0xDF, or a lead byte (0x81-0x9F, 0xE0-0xFC) followed
// by a trail byte (0x40-0x7E, 0x80-0xFC). The single bytes 0x80, 0xA0 and
// 0xFD-0xFF and a lead byte at the end of the text are invalid. The check is
// structural: code points that the code page leaves unassigned pass.
bool IsValidSjis(std::string_view bytes);

// Offset of the first byte that makes bytes invalid, or npos when it is valid.
std::size_t FirstInvalidSjisOffset(std::string_view bytes);

}  // namespace qv
