#pragma once
// Character indexes as a text widget counts them (one per character, one per
// line break) against byte offsets of the Shift-JIS text with CR LF breaks.
//
// The text is cut into pieces that end at a line break (or after at most
// kMaxPieceBytes), each with its length in bytes and in characters; pieces
// are grouped in blocks whose sums sit in two Fenwick trees. A lookup finds
// its block in O(log n), its piece within the block and then scans no more
// than that piece, so that the cost does not depend on where the caret was
// before. An edit rescans only the pieces it touches.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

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

  // The number of characters of a text, as the widget counts them.
  static std::size_t CharsOfBytes(std::string_view text);

  // What an edit did, in characters: at charPosition, removedChars
  // characters gave way to insertedChars characters.
  struct Change {
    std::size_t charPosition = 0;
    std::size_t removedChars = 0;
    std::size_t insertedChars = 0;
  };

  // The text now is newText, in which insertedBytes bytes at byte replaced
  // removedBytes bytes of the text the map knew. Only the pieces around the
  // edit are rescanned. Gives the edit in characters; nothing (and the map
  // is rebuilt at the next lookup) when the map did not know the old text.
  std::optional<Change> Replaced(std::string_view newText, std::size_t byte, std::size_t removedBytes,
                                 std::size_t insertedBytes);

  // The text changed at or after byte in a way not told: what lies past it
  // is scanned again at the next lookup.
  void ChangedAt(std::size_t byte);
  // The text was replaced as a whole: the next lookup scans it.
  void Reset();
  // The text was replaced as a whole by text: scan it now.
  void Rebuild(std::string_view text);

  static constexpr std::size_t kMaxPieceBytes = 512;

 private:
  struct Piece {
    std::uint32_t bytes = 0;
    std::uint32_t chars = 0;
  };
  struct Block {
    std::vector<Piece> pieces;
    std::size_t bytes = 0;
    std::size_t chars = 0;
  };
  // Where a piece is: its block and index there, its first byte and character.
  struct Place {
    std::size_t block = 0;
    std::size_t piece = 0;
    std::size_t byte = 0;
    std::size_t chars = 0;
  };

  // Brings the map in line with text (scans a tail left by ChangedAt, or the
  // whole text when its size is not the one the map knows).
  void Sync(std::string_view text);
  // Appends the pieces of text from the map's end to the text's end.
  void ScanTail(std::string_view text);
  // The piece that holds byte (< total bytes), or character index (< total).
  Place PlaceOfByte(std::size_t byte) const;
  // The same, walking on from the piece last found when byte lies a few
  // pieces after it (lookups in order, as when holes are coloured).
  Place PlaceOfByteNear(std::size_t byte);
  Place PlaceOfChar(std::size_t charIndex) const;
  // Blocks [first, last] are replaced by blocks made of pieces.
  void ReplaceBlocks(std::size_t first, std::size_t last, std::vector<Piece>& pieces);
  void RebuildTrees();

  std::vector<Block> blocks_;
  std::vector<std::size_t> byteTree_;  // Fenwick trees over blocks_, 1-based
  std::vector<std::size_t> charTree_;
  std::size_t totalBytes_ = 0;
  std::size_t totalChars_ = 0;
  bool built_ = false;
  Place hint_;              // the piece last found by PlaceOfByteNear
  bool hintValid_ = false;  // false after any change of the pieces
  bool tailOpen_ = false;  // the text past totalBytes_ is not scanned yet
};

}  // namespace qv
