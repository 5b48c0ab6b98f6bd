#include "builder/LineBreakRules.h"

#include <array>
#include <cstdint>

#include "text/Sjis.h"

namespace qv {
namespace {

using C = LineBreakClass;

// The common form of the Japanese rules, with the ASCII punctuation that word
// processors keep off a row's start as well.
constexpr LineBreakEntry kTable[] = {
    // Closing brackets and quotes: ）〕］｝〉》」』】’” ) ] } and half-width ｣.
    {"\x81\x6A", C::Closing}, {"\x81\x6C", C::Closing}, {"\x81\x6E", C::Closing},
    {"\x81\x70", C::Closing}, {"\x81\x72", C::Closing}, {"\x81\x74", C::Closing},
    {"\x81\x76", C::Closing}, {"\x81\x78", C::Closing}, {"\x81\x7A", C::Closing},
    {"\x81\x66", C::Closing}, {"\x81\x68", C::Closing},
    {")", C::Closing}, {"]", C::Closing}, {"}", C::Closing}, {"\xA3", C::Closing},
    // Full stops and commas, which hang: 、。，． and half-width ､ ｡.
    {"\x81\x41", C::Hanging}, {"\x81\x42", C::Hanging}, {"\x81\x43", C::Hanging},
    {"\x81\x44", C::Hanging}, {"\xA4", C::Hanging}, {"\xA1", C::Hanging},
    // Middle dots, colons, question and exclamation marks: ・：；？！ and half-width ･;
    // ASCII punctuation , . : ; ? ! (it does not hang).
    {"\x81\x45", C::NoStart}, {"\x81\x46", C::NoStart}, {"\x81\x47", C::NoStart},
    {"\x81\x48", C::NoStart}, {"\x81\x49", C::NoStart}, {"\xA5", C::NoStart},
    {",", C::NoStart}, {".", C::NoStart}, {":", C::NoStart}, {";", C::NoStart},
    {"?", C::NoStart}, {"!", C::NoStart},
    // Hyphens: ‐ and the wave dash ～.
    {"\x81\x5D", C::NoStart}, {"\x81\x60", C::NoStart},
    // Prolonged sound and iteration marks: ー ヽ ヾ ゝ ゞ 〃 々 and half-width ｰ.
    {"\x81\x5B", C::NoStart}, {"\x81\x52", C::NoStart}, {"\x81\x53", C::NoStart},
    {"\x81\x54", C::NoStart}, {"\x81\x55", C::NoStart}, {"\x81\x56", C::NoStart},
    {"\x81\x58", C::NoStart}, {"\xB0", C::NoStart},
    // Small hiragana: ぁぃぅぇぉっゃゅょゎ.
    {"\x82\x9F", C::NoStart}, {"\x82\xA1", C::NoStart}, {"\x82\xA3", C::NoStart},
    {"\x82\xA5", C::NoStart}, {"\x82\xA7", C::NoStart}, {"\x82\xC1", C::NoStart},
    {"\x82\xE1", C::NoStart}, {"\x82\xE3", C::NoStart}, {"\x82\xE5", C::NoStart},
    {"\x82\xEC", C::NoStart},
    // Small katakana: ァィゥェォッャュョヮヵヶ.
    {"\x83\x40", C::NoStart}, {"\x83\x42", C::NoStart}, {"\x83\x44", C::NoStart},
    {"\x83\x46", C::NoStart}, {"\x83\x48", C::NoStart}, {"\x83\x62", C::NoStart},
    {"\x83\x83", C::NoStart}, {"\x83\x85", C::NoStart}, {"\x83\x87", C::NoStart},
    {"\x83\x8E", C::NoStart}, {"\x83\x95", C::NoStart}, {"\x83\x96", C::NoStart},
    // Half-width small katakana ｧｨｩｪｫｬｭｮｯ and the sound marks ﾞ ﾟ.
    {"\xA7", C::NoStart}, {"\xA8", C::NoStart}, {"\xA9", C::NoStart}, {"\xAA", C::NoStart},
    {"\xAB", C::NoStart}, {"\xAC", C::NoStart}, {"\xAD", C::NoStart}, {"\xAE", C::NoStart},
    {"\xAF", C::NoStart}, {"\xDE", C::NoStart}, {"\xDF", C::NoStart},
    // Opening brackets and quotes: （〔［｛〈《「『【‘“ ( [ { and half-width ｢.
    {"\x81\x69", C::Opening}, {"\x81\x6B", C::Opening}, {"\x81\x6D", C::Opening},
    {"\x81\x6F", C::Opening}, {"\x81\x71", C::Opening}, {"\x81\x73", C::Opening},
    {"\x81\x75", C::Opening}, {"\x81\x77", C::Opening}, {"\x81\x79", C::Opening},
    {"\x81\x65", C::Opening}, {"\x81\x67", C::Opening},
    {"(", C::Opening}, {"[", C::Opening}, {"{", C::Opening}, {"\xA2", C::Opening},
};

// One byte of class per code: a single byte is its own code, a double-byte
// character lead * 256 + trail. Built once from the table.
std::uint16_t CodeOf(std::string_view character) {
  const auto b0 = static_cast<unsigned char>(character[0]);
  if (character.size() < 2) return b0;
  return static_cast<std::uint16_t>(b0 << 8 | static_cast<unsigned char>(character[1]));
}

const std::array<LineBreakClass, 65536>& ClassByCode() {
  static const std::array<LineBreakClass, 65536> classes = [] {
    std::array<LineBreakClass, 65536> out{};
    out.fill(C::Ordinary);
    for (const LineBreakEntry& e : kTable) out[CodeOf(e.character)] = e.cls;
    return out;
  }();
  return classes;
}

}  // namespace

std::span<const LineBreakEntry> LineBreakTable() { return kTable; }

LineBreakClass LineBreakClassOf(std::string_view text) {
  if (text.empty()) return C::Ordinary;
  return ClassByCode()[CodeOf(text.substr(0, CharLength(text, 0)))];
}

}  // namespace qv
