#pragma once
// Character indexes as a text widget counts them (one per character, one per
// line break) against byte offsets of the Shift-JIS text with CR LF breaks.
// The last point looked up is remembered, so that lookups near it (typing,
// marking holes one after another) walk only the distance between them. The
// remembered point stays valid as long as the text before it is unchanged.
#include <cstddef>
#include <string_view>

namespace qv {

class CharIndexMap {
 public:
  // Byte offset where the character with index charIndex starts (the text's
  // size when the index is past the end).
  std::size_t ByteOf(std::string_view text, std::size_t charIndex);

  // Character index of the character that holds byte offset byte (the
  // character count when byte is past the end).
  std::size_t CharOf(std::string_view text, std::size_t byte);

  // The number of bytes of the count characters that start at byte.
  static std::size_t BytesOfChars(std::string_view text, std::size_t byte, std::size_t count);

  // The text changed at or before byte: forget a remembered point past it.
  void ChangedAt(std::size_t byte);
  // The text was replaced as a whole.
  void Reset();

 private:
  void StepForward(std::string_view text);
  void StepBack(std::string_view text);

  std::size_t char_ = 0;
  std::size_t byte_ = 0;
};

}  // namespace qv
