#include "text/CharIndex.h"

#include "text/Sjis.h"

namespace qv {
namespace {

// Bytes of the widget character that starts at byte: a CR LF pair is one.
std::size_t UnitLength(std::string_view text, std::size_t byte) {
  if (text[byte] == '\r' && byte + 1 < text.size() && text[byte + 1] == '\n') return 2;
  return CharLength(text, byte);
}

}  // namespace

void CharIndexMap::StepForward(std::string_view text) {
  byte_ += UnitLength(text, byte_);
  ++char_;
}

void CharIndexMap::StepBack(std::string_view text) {
  std::size_t prev = FloorToCharBoundary(text, byte_ - 1);
  if (prev > 0 && text[prev] == '\n' && text[prev - 1] == '\r') --prev;
  byte_ = prev;
  --char_;
}

std::size_t CharIndexMap::ByteOf(std::string_view text, std::size_t charIndex) {
  if (byte_ > text.size()) Reset();
  // Walking back from far away costs more than starting over.
  if (charIndex < char_ && charIndex < char_ / 2) Reset();
  while (char_ > charIndex && byte_ > 0) StepBack(text);
  while (char_ < charIndex && byte_ < text.size()) StepForward(text);
  return byte_;
}

std::size_t CharIndexMap::CharOf(std::string_view text, std::size_t byte) {
  if (byte_ > text.size()) Reset();
  if (byte < byte_ && byte < byte_ / 2) Reset();
  while (byte_ > byte && byte_ > 0) StepBack(text);
  while (byte_ < text.size() && byte_ + UnitLength(text, byte_) <= byte) StepForward(text);
  return char_;
}

std::size_t CharIndexMap::BytesOfChars(std::string_view text, std::size_t byte, std::size_t count) {
  std::size_t end = byte;
  for (std::size_t i = 0; i < count && end < text.size(); ++i) end += UnitLength(text, end);
  return end - byte;
}

void CharIndexMap::ChangedAt(std::size_t byte) {
  if (byte_ > byte) Reset();
}

void CharIndexMap::Reset() {
  char_ = 0;
  byte_ = 0;
}

}  // namespace qv
