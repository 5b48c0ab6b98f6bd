/*
 * Reads a face's raw OpenType layout tables and works out which glyphs may shape differently
 * beside others. FindContextualGlyphs gives up on the whole face for a non-empty morx, then for a
 * default positioning lookup, and only then walks the substitution lookups. DefaultLookups turns
 * the feature list into lookup offsets, and AddSubstitution sorts each subtable by its type. The
 * tables are read through Reader, and a failed read travels up as nullopt or false until it ends
 * as wholeFace, so damaged data leads to full shaping and not to a wrong width.
 */
#include "ContextualGlyphs.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace qv {
namespace {

// Features that horizontal shaping applies without being asked, for the
// scripts a code page 932 text holds (kerning is switched off).
constexpr std::array<std::string_view, 16> kDefaultSubstitutions{
    "ccmp", "locl", "rlig", "liga", "clig", "calt", "rclt", "rvrn",
    "ltra", "ltrm", "rand", "frac", "numr", "dnom", "abvs", "blws"};
constexpr std::array<std::string_view, 6> kDefaultPositionings{"mark", "mkmk", "curs",
                                                               "dist", "abvm", "blwm"};

template <std::size_t N>
bool IsOneOf(std::string_view tag, const std::array<std::string_view, N>& tags) {
  for (std::string_view t : tags) {
    if (t == tag) return true;
  }
  return false;
}

// Big-endian reads that fail instead of running past the table.
class Reader {
 public:
  explicit Reader(const QByteArray& data) : data_(data) {}

  // The last position that can be read is Size() - 2: in a table of 10 bytes, 8 works and 9 gives
  // nullopt. The value comes back in 32 bits, ready for offset sums.
  std::optional<std::uint32_t> U16(std::size_t at) const {
    if (at + 2 > Size()) return std::nullopt;
    return (Byte(at) << 8) | Byte(at + 1);
  }
  std::optional<std::uint32_t> U32(std::size_t at) const {
    if (at + 4 > Size()) return std::nullopt;
    return (Byte(at) << 24) | (Byte(at + 1) << 16) | (Byte(at + 2) << 8) | Byte(at + 3);
  }
  // The view points into the table's own bytes, so it is valid only as long as the array is.
  std::optional<std::string_view> Tag(std::size_t at) const {
    if (at + 4 > Size()) return std::nullopt;
    return std::string_view(data_.constData() + at, 4);
  }

 private:
  std::size_t Size() const { return static_cast<std::size_t>(data_.size()); }
  // Goes through unsigned char, because a byte such as 0x82 held in a signed char would widen to
  // 0xFFFFFF82 and spoil the shifts.
  std::uint32_t Byte(std::size_t at) const {
    return static_cast<unsigned char>(data_[static_cast<qsizetype>(at)]);
  }
  // Held by reference, so the array must outlive the reader.
  const QByteArray& data_;
};

// The lookups (their offsets in the table) that the default features use.
std::optional<std::vector<std::size_t>> DefaultLookups(const Reader& r, bool substitutions) {
  // The header holds the feature list offset at 6 and the lookup list offset at 8. The script list
  // offset at 4 is not read, so the features of all scripts and languages count together.
  const auto featureList = r.U16(6);
  const auto lookupList = r.U16(8);
  if (!featureList || !lookupList) return std::nullopt;
  const auto featureCount = r.U16(*featureList);
  const auto lookupCount = r.U16(*lookupList);
  if (!featureCount || !lookupCount) return std::nullopt;
  // One flag per lookup: a lookup shared by several features is returned once, and the result
  // follows the order of the lookup list.
  std::vector<bool> used(*lookupCount, false);
  for (std::uint32_t f = 0; f < *featureCount; ++f) {
    // Records of 6 bytes (a 4-byte tag, a 2-byte offset) follow the 2-byte count. With the list at
    // 10, record 2 starts at 10 + 2 + 12 = 24 and its offset is at 28.
    const std::size_t record = *featureList + 2 + 6 * f;
    const auto tag = r.Tag(record);
    const auto offset = r.U16(record + 4);
    if (!tag || !offset) return std::nullopt;
    const bool isDefault = substitutions ? IsOneOf(*tag, kDefaultSubstitutions)
                                         : IsOneOf(*tag, kDefaultPositionings);
    if (!isDefault) continue;
    const std::size_t feature = *featureList + *offset;
    const auto indexCount = r.U16(feature + 2);
    if (!indexCount) return std::nullopt;
    for (std::uint32_t i = 0; i < *indexCount; ++i) {
      const auto index = r.U16(feature + 4 + 2 * i);
      // An index past the lookup list would write outside used, so it counts as an unreadable
      // table.
      if (!index || *index >= *lookupCount) return std::nullopt;
      used[*index] = true;
    }
  }
  std::vector<std::size_t> lookups;
  for (std::uint32_t l = 0; l < *lookupCount; ++l) {
    if (!used[l]) continue;
    const auto offset = r.U16(*lookupList + 2 + 2 * l);
    if (!offset) return std::nullopt;
    lookups.push_back(*lookupList + *offset);
  }
  return lookups;
}

// The glyphs of a coverage table.
bool AddCoverage(const Reader& r, std::size_t at, std::unordered_set<std::uint32_t>& glyphs) {
  // Format 1 lists single glyphs. Format 2 holds 6-byte ranges with both ends included, so first 5
  // and last 8 add 5, 6, 7 and 8.
  const auto format = r.U16(at);
  const auto count = r.U16(at + 2);
  if (!format || !count) return false;
  for (std::uint32_t i = 0; i < *count; ++i) {
    if (*format == 1) {
      const auto glyph = r.U16(at + 4 + 2 * i);
      if (!glyph) return false;
      glyphs.insert(*glyph);
    } else if (*format == 2) {
      const auto first = r.U16(at + 4 + 6 * i);
      const auto last = r.U16(at + 6 + 6 * i);
      if (!first || !last) return false;
      // g is wider than 16 bits, so a range ending at 0xFFFF still ends the loop.
      for (std::uint32_t g = *first; g <= *last; ++g) glyphs.insert(g);
    } else {
      return false;
    }
  }
  return true;
}

// The components after the first of every ligature of a subtable.
bool AddLigatureComponents(const Reader& r, std::size_t at,
                           std::unordered_set<std::uint32_t>& glyphs) {
  // The first components, which stand in the coverage table, are not collected: no ligature can
  // form without one of its later components, so a text free of those is unaffected.
  const auto setCount = r.U16(at + 4);
  if (!setCount) return false;
  for (std::uint32_t s = 0; s < *setCount; ++s) {
    const auto setOffset = r.U16(at + 6 + 2 * s);
    if (!setOffset) return false;
    const std::size_t set = at + *setOffset;
    const auto ligatureCount = r.U16(set);
    if (!ligatureCount) return false;
    for (std::uint32_t l = 0; l < *ligatureCount; ++l) {
      const auto ligatureOffset = r.U16(set + 2 + 2 * l);
      if (!ligatureOffset) return false;
      const std::size_t ligature = set + *ligatureOffset;
      const auto componentCount = r.U16(ligature + 2);
      if (!componentCount) return false;
      // The count includes the first component, which is not stored here. A count of 3 reads two
      // glyphs, at ligature + 4 and ligature + 6.
      for (std::uint32_t c = 1; c < *componentCount; ++c) {
        const auto glyph = r.U16(ligature + 4 + 2 * (c - 1));
        if (!glyph) return false;
        glyphs.insert(*glyph);
      }
    }
  }
  return true;
}

// Adds what one substitution subtable may change by context; false when the
// subtable is contextual or cannot be read.
bool AddSubstitution(const Reader& r, std::uint32_t type, std::size_t at,
                     std::unordered_set<std::uint32_t>& glyphs) {
  if (type == 7) {  // extension: the real subtable lies further on
    const auto realType = r.U16(at + 2);
    const auto offset = r.U32(at + 4);
    // An extension that names another extension is refused, which keeps the recursion one level
    // deep. The 32-bit offset counts from the extension subtable itself.
    if (!realType || !offset || *realType == 7) return false;
    return AddSubstitution(r, *realType, at + *offset, glyphs);
  }
  switch (type) {
    case 1:  // single and multiple substitutions act on one glyph alone
    case 2:
      return true;
    case 3: {  // alternates may be chosen by position
      const auto coverage = r.U16(at + 2);
      return coverage && AddCoverage(r, at + *coverage, glyphs);
    }
    case 4:
      return AddLigatureComponents(r, at, glyphs);
    default:  // contextual, chained and reverse chained substitutions
      return false;
  }
}

}  // namespace

ContextualGlyphs FindContextualGlyphs(const QByteArray& gsub, const QByteArray& gpos,
                                      const QByteArray& morx) {
  ContextualGlyphs result;
  if (!morx.isEmpty()) {
    result.wholeFace = true;
    return result;
  }
  if (!gpos.isEmpty()) {
    const Reader r(gpos);
    const auto lookups = DefaultLookups(r, false);
    // Unreadable lists and default positioning lookups end the same way. An empty list passes: the
    // table then holds only features that are not applied by default, such as kerning.
    if (!lookups || !lookups->empty()) {
      result.wholeFace = true;
      return result;
    }
  }
  if (!gsub.isEmpty()) {
    const Reader r(gsub);
    const auto lookups = DefaultLookups(r, true);
    if (!lookups) {
      result.wholeFace = true;
      return result;
    }
    for (std::size_t lookup : *lookups) {
      // A lookup starts with its type, a flag word (not read here) and the subtable count. The
      // subtable offsets from + 6 on count from the start of the lookup.
      const auto type = r.U16(lookup);
      const auto subtableCount = r.U16(lookup + 4);
      if (!type || !subtableCount) {
        result.wholeFace = true;
        return result;
      }
      for (std::uint32_t s = 0; s < *subtableCount; ++s) {
        const auto offset = r.U16(lookup + 6 + 2 * s);
        if (!offset || !AddSubstitution(r, *type, lookup + *offset, result.glyphs)) {
          result.wholeFace = true;
          // The glyphs gathered so far are dropped, since wholeFace alone already makes Contains
          // true for each glyph.
          result.glyphs.clear();
          return result;
        }
      }
    }
  }
  return result;
}

}  // namespace qv
