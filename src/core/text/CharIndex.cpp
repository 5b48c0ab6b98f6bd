/*
 * Converts between byte and character positions in a Shift-JIS text without scanning it from the
 * start. The text is cut into pieces with known byte and character counts, pieces are grouped into
 * blocks, and two Fenwick trees hold the block sums. A lookup first calls Sync, descends a tree to
 * a block, walks its pieces and scans the text inside one piece. The text itself is not kept, so
 * callers pass it each time and report edits: Replaced repairs the stretch around an edit,
 * ChangedAt drops everything from there on for the next Sync to rescan.
 */
#include "text/CharIndex.h"

#include <algorithm>
#include <bit>

#include "text/Sjis.h"

namespace qv {
namespace {

// Blocks hold between one and kMaxBlockPieces pieces; blocks made anew hold
// kBlockPieces.
constexpr std::size_t kBlockPieces = 64;
constexpr std::size_t kMaxBlockPieces = 2 * kBlockPieces;

// Bytes of the widget character that starts at byte: a CR LF pair is one.
std::size_t UnitLength(std::string_view text, std::size_t byte) {
  // A CR that is the last byte, or has no LF after it, counts as a character of its own.
  if (text[byte] == '\r' && byte + 1 < text.size() && text[byte + 1] == '\n') return 2;
  return CharLength(text, byte);
}

// Characters whose first byte lies in [from, to); the scan starts at from,
// which must be a character boundary.
std::size_t CharsBetween(std::string_view text, std::size_t from, std::size_t to) {
  std::size_t chars = 0;
  while (from < to && from < text.size()) {
    from += UnitLength(text, from);
    ++chars;
  }
  return chars;
}

}  // namespace

// ---- building

void CharIndexMap::Reset() {
  blocks_.clear();
  byteTree_.clear();
  charTree_.clear();
  totalBytes_ = 0;
  totalChars_ = 0;
  built_ = false;
  hintValid_ = false;
  tailOpen_ = false;
}

// Reset has set totalBytes_ to 0, so ScanTail starts at the beginning of the text.
void CharIndexMap::Rebuild(std::string_view text) {
  Reset();
  built_ = true;
  ScanTail(text);
}

// Cuts text[from, to) into pieces, appended to out. A piece ends after a line
// feed or when it reaches kMaxPieceBytes; the last one ends at to. Gives the
// position reached, past to when a character straddles it.
static std::size_t ScanPieces(std::string_view text, std::size_t from, std::size_t to, auto& out) {
  std::size_t pos = from;
  std::uint32_t bytes = 0;
  std::uint32_t chars = 0;
  while (pos < to) {
    // Most bytes are single-byte characters other than CR: no look at the next one.
    const auto c = static_cast<unsigned char>(text[pos]);
    const std::size_t length = (c < 0x80 && c != '\r') ? 1 : UnitLength(text, pos);
    pos += length;
    bytes += static_cast<std::uint32_t>(length);
    ++chars;
    // The test comes after a whole character, so a piece never splits a CR LF pair or a
    // double-byte character, and may end slightly above the limit.
    if (text[pos - 1] == '\n' || bytes >= CharIndexMap::kMaxPieceBytes) {
      out.push_back({bytes, chars});
      bytes = chars = 0;
    }
  }
  if (bytes > 0) out.push_back({bytes, chars});
  return pos;
}

void CharIndexMap::ScanTail(std::string_view text) {
  std::vector<Piece> pieces;
  // totalBytes_ is where the indexed part ends: 0 after Reset, or the end of the pieces ChangedAt
  // kept.
  ScanPieces(text, totalBytes_, text.size(), pieces);
  for (std::size_t i = 0; i < pieces.size(); i += kBlockPieces) {
    Block block;
    block.pieces.assign(pieces.begin() + static_cast<std::ptrdiff_t>(i),
                        pieces.begin() + static_cast<std::ptrdiff_t>(std::min(pieces.size(), i + kBlockPieces)));
    for (const Piece& piece : block.pieces) {
      block.bytes += piece.bytes;
      block.chars += piece.chars;
    }
    blocks_.push_back(std::move(block));
  }
  RebuildTrees();
}

void CharIndexMap::RebuildTrees() {
  hintValid_ = false;
  const std::size_t n = blocks_.size();
  byteTree_.assign(n + 1, 0);
  charTree_.assign(n + 1, 0);
  totalBytes_ = 0;
  totalChars_ = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    byteTree_[i] += blocks_[i - 1].bytes;
    charTree_[i] += blocks_[i - 1].chars;
    totalBytes_ += blocks_[i - 1].bytes;
    totalChars_ += blocks_[i - 1].chars;
    // i & (~i + 1) is the lowest set bit of i, so node 5 adds to 6 and node 6 to 8. Going upwards,
    // a node has received all its children before it is passed on, which builds the trees in one
    // pass.
    const std::size_t parent = i + (i & (~i + 1));
    if (parent <= n) {
      byteTree_[parent] += byteTree_[i];
      charTree_[parent] += charTree_[i];
    }
  }
}

// Only lengths are compared, so an edit that leaves the length as it was must be reported through
// Replaced or ChangedAt. An open tail is scanned on from totalBytes_; any other mismatch rebuilds
// the whole index.
void CharIndexMap::Sync(std::string_view text) {
  if (built_ && !tailOpen_ && totalBytes_ == text.size()) return;
  if (built_ && tailOpen_ && totalBytes_ <= text.size()) {
    tailOpen_ = false;
    ScanTail(text);  // the tail left open by ChangedAt
  } else {
    Rebuild(text);
  }
}

// Keeps the pieces that end before the change and leaves the rescan to the next Sync, so several
// calls in a row cost no scan of the text.
void CharIndexMap::ChangedAt(std::size_t byte) {
  if (!built_) return;
  if (byte >= totalBytes_ + 1) return;
  // The piece before byte goes too: a CR at its end may now pair with a LF.
  const std::size_t from = byte > 0 ? byte - 1 : 0;
  if (from >= totalBytes_) return;
  tailOpen_ = true;
  const Place place = PlaceOfByte(from);
  Block& block = blocks_[place.block];
  block.pieces.resize(place.piece);
  // A block left without pieces is dropped, because the lookups read a piece from whichever block
  // they reach.
  blocks_.resize(block.pieces.empty() ? place.block : place.block + 1);
  if (!blocks_.empty()) {
    Block& last = blocks_.back();
    last.bytes = last.chars = 0;
    for (const Piece& piece : last.pieces) {
      last.bytes += piece.bytes;
      last.chars += piece.chars;
    }
  }
  // Also lowers totalBytes_ to the kept part, from which ScanTail will continue.
  RebuildTrees();
}

// ---- finding pieces

CharIndexMap::Place CharIndexMap::PlaceOfByte(std::size_t byte) const {
  // byte must be below totalBytes_; otherwise the descent ends past the last block.
  const std::size_t n = blocks_.size();
  std::size_t index = 0;
  std::size_t rest = byte;
  std::size_t chars = 0;
  // Takes a step whenever the blocks it covers end at or before byte, so index becomes the number
  // of whole blocks before it. With blocks of 10, 20 and 30 bytes and byte 35, step 2 takes 30 and
  // leaves rest 5; step 1 would need 30 more, so the place is block 2, offset 5.
  for (std::size_t step = std::bit_floor(n); step > 0; step >>= 1) {
    if (index + step <= n && byteTree_[index + step] <= rest) {
      index += step;
      rest -= byteTree_[index];
      chars += charTree_[index];
    }
  }
  Place place{index, 0, byte - rest, chars};
  const std::vector<Piece>& pieces = blocks_[index].pieces;
  while (place.piece + 1 < pieces.size() && rest >= pieces[place.piece].bytes) {
    rest -= pieces[place.piece].bytes;
    place.byte += pieces[place.piece].bytes;
    place.chars += pieces[place.piece].chars;
    ++place.piece;
  }
  return place;
}

// The same descent steered by charTree_, adding up bytes on the way; charIndex must be below
// totalChars_.
CharIndexMap::Place CharIndexMap::PlaceOfChar(std::size_t charIndex) const {
  const std::size_t n = blocks_.size();
  std::size_t index = 0;
  std::size_t rest = charIndex;
  std::size_t bytes = 0;
  for (std::size_t step = std::bit_floor(n); step > 0; step >>= 1) {
    if (index + step <= n && charTree_[index + step] <= rest) {
      index += step;
      rest -= charTree_[index];
      bytes += byteTree_[index];
    }
  }
  Place place{index, 0, bytes, charIndex - rest};
  const std::vector<Piece>& pieces = blocks_[index].pieces;
  while (place.piece + 1 < pieces.size() && rest >= pieces[place.piece].chars) {
    rest -= pieces[place.piece].chars;
    place.byte += pieces[place.piece].bytes;
    place.chars += pieces[place.piece].chars;
    ++place.piece;
  }
  return place;
}

CharIndexMap::Place CharIndexMap::PlaceOfByteNear(std::size_t byte) {
  // Lookups that move forward a little are answered from the last piece found, trying eight pieces
  // before the full descent. A byte before the hint goes straight to the descent. Whatever changes
  // the blocks must clear hintValid_, since the hint holds block and piece numbers.
  if (hintValid_ && byte >= hint_.byte) {
    Place place = hint_;
    for (int step = 0; step < 8; ++step) {
      const Piece& piece = blocks_[place.block].pieces[place.piece];
      if (byte < place.byte + piece.bytes) {
        hint_ = place;
        return place;
      }
      place.byte += piece.bytes;
      place.chars += piece.chars;
      if (++place.piece == blocks_[place.block].pieces.size()) {
        place.piece = 0;
        if (++place.block == blocks_.size()) break;
      }
    }
  }
  hint_ = PlaceOfByte(byte);
  hintValid_ = true;
  return hint_;
}

// ---- lookups

std::size_t CharIndexMap::ByteOf(std::string_view text, std::size_t charIndex) {
  Sync(text);
  if (charIndex >= totalChars_) return text.size();
  const Place place = PlaceOfChar(charIndex);
  std::size_t byte = place.byte;
  for (std::size_t c = place.chars; c < charIndex; ++c) byte += UnitLength(text, byte);
  return byte;
}

std::size_t CharIndexMap::CharOf(std::string_view text, std::size_t byte) {
  Sync(text);
  if (byte >= totalBytes_) return totalChars_;
  const Place place = PlaceOfByteNear(byte);
  std::size_t at = place.byte;
  std::size_t chars = place.chars;
  while (true) {
    const std::size_t next = at + UnitLength(text, at);
    // A byte inside a character gives that character: in "A", CR, LF, "B", byte 2 is the LF and
    // the result is 1, the same as for the CR.
    if (next > byte) return chars;
    at = next;
    ++chars;
  }
}

// Scans the text directly without the index; byte must be a character boundary, and a count past
// the end stops at the end.
std::size_t CharIndexMap::BytesOfChars(std::string_view text, std::size_t byte, std::size_t count) {
  std::size_t end = byte;
  for (std::size_t i = 0; i < count && end < text.size(); ++i) end += UnitLength(text, end);
  return end - byte;
}

std::size_t CharIndexMap::CharsOfBytes(std::string_view text) { return CharsBetween(text, 0, text.size()); }

// ---- edits

std::optional<CharIndexMap::Change> CharIndexMap::Replaced(std::string_view newText, std::size_t byte,
                                                            std::size_t removedBytes, std::size_t insertedBytes) {
  // The old length worked out from the new text must match the index. If it does not, the index is
  // dropped, the caller gets no Change, and the next lookup rebuilds.
  const bool consistent = built_ && !tailOpen_ && insertedBytes <= newText.size() && byte + insertedBytes <= newText.size() &&
                          newText.size() - insertedBytes + removedBytes == totalBytes_ &&
                          byte + removedBytes <= totalBytes_;
  if (!consistent) {
    Reset();
    return std::nullopt;
  }
  // An empty index has no piece for PlaceOfByte to find.
  if (totalBytes_ == 0) {
    Rebuild(newText);
    return Change{0, 0, totalChars_};
  }

  // The old pieces from the one before the edit to the one holding its end.
  const Place first = PlaceOfByte(byte > 0 ? byte - 1 : 0);
  const std::size_t oldEnd = byte + removedBytes;
  // An edit reaching the end of the old text has no piece at oldEnd, so the last piece stands in.
  Place last = oldEnd < totalBytes_ ? PlaceOfByte(oldEnd) : PlaceOfByte(totalBytes_ - 1);
  std::size_t regionEnd = last.byte + blocks_[last.block].pieces[last.piece].bytes;  // old positions
  std::size_t oldChars = last.chars + blocks_[last.block].pieces[last.piece].chars - first.chars;

  // Rescan the new text over the same stretch; when a character runs past
  // its end (a CR LF pair or a double-byte character made by the edit),
  // take in the next old piece as well.
  std::vector<Piece> pieces(blocks_[first.block].pieces.begin(),
                            blocks_[first.block].pieces.begin() + static_cast<std::ptrdiff_t>(first.piece));
  // These pieces of the first block lie before the rescanned stretch; they are carried over and
  // left out of newChars.
  const std::size_t keptBefore = pieces.size();
  // The end of the stretch in new positions: if it ended at 10 and 3 bytes became 5, it now ends
  // at 12.
  std::size_t newEnd = regionEnd + insertedBytes - removedBytes;
  std::size_t pos = first.byte;
  while (true) {
    // After a piece is absorbed the scan goes on from pos, so the pieces already cut stay valid.
    pos = ScanPieces(newText, pos, newEnd, pieces);
    if (pos <= newEnd) break;
    // Absorb the next old piece.
    if (last.piece + 1 < blocks_[last.block].pieces.size()) {
      ++last.piece;
    } else if (last.block + 1 < blocks_.size()) {
      ++last.block;
      last.piece = 0;
    } else {
      break;
    }
    const Piece& next = blocks_[last.block].pieces[last.piece];
    regionEnd += next.bytes;
    newEnd += next.bytes;
    oldChars += next.chars;
  }
  std::size_t newChars = 0;
  for (std::size_t i = keptBefore; i < pieces.size(); ++i) newChars += pieces[i].chars;

  // The characters before and after the edit inside the stretch are the
  // same in both texts.
  const std::size_t before = CharsBetween(newText, first.byte, byte);
  const std::size_t after = CharsBetween(newText, byte + insertedBytes, newEnd);
  Change change;
  // Replacing "BC" by "X" in "ABCD" gives before 1 and after 1; with 4 old and 3 new characters
  // the change is position 1, 2 removed, 1 inserted.
  change.charPosition = first.chars + before;
  change.removedChars = oldChars >= before + after ? oldChars - before - after : 0;
  change.insertedChars = newChars >= before + after ? newChars - before - after : 0;

  const std::vector<Piece>& lastPieces = blocks_[last.block].pieces;
  // ReplaceBlocks swaps whole blocks, so the untouched pieces at the end of the last block must be
  // handed over too.
  pieces.insert(pieces.end(), lastPieces.begin() + static_cast<std::ptrdiff_t>(last.piece + 1), lastPieces.end());
  ReplaceBlocks(first.block, last.block, pieces);
  return change;
}

void CharIndexMap::ReplaceBlocks(std::size_t first, std::size_t last, std::vector<Piece>& pieces) {
  std::vector<Block> made;
  // Up to 128 pieces stay in one block; 129 are cut into 64, 64 and 1, which leaves the full
  // blocks room to grow before the next split.
  const std::size_t per = pieces.size() <= kMaxBlockPieces ? kMaxBlockPieces : kBlockPieces;
  for (std::size_t i = 0; i < pieces.size(); i += per) {
    Block block;
    block.pieces.assign(pieces.begin() + static_cast<std::ptrdiff_t>(i),
                        pieces.begin() + static_cast<std::ptrdiff_t>(std::min(pieces.size(), i + per)));
    for (const Piece& piece : block.pieces) {
      block.bytes += piece.bytes;
      block.chars += piece.chars;
    }
    made.push_back(std::move(block));
  }
  hintValid_ = false;
  if (first == last && made.size() == 1) {
    // One block for one: update the trees along its path.
    const long long byteDelta = static_cast<long long>(made[0].bytes) - static_cast<long long>(blocks_[first].bytes);
    const long long charDelta = static_cast<long long>(made[0].chars) - static_cast<long long>(blocks_[first].chars);
    blocks_[first] = std::move(made[0]);
    // Visits just the nodes whose sums include this block: for block 4 of 8 these are 5, 6 and 8.
    // The deltas are signed because the block may have shrunk.
    for (std::size_t i = first + 1; i < byteTree_.size(); i += i & (~i + 1)) {
      byteTree_[i] = static_cast<std::size_t>(static_cast<long long>(byteTree_[i]) + byteDelta);
      charTree_[i] = static_cast<std::size_t>(static_cast<long long>(charTree_[i]) + charDelta);
    }
    totalBytes_ = static_cast<std::size_t>(static_cast<long long>(totalBytes_) + byteDelta);
    totalChars_ = static_cast<std::size_t>(static_cast<long long>(totalChars_) + charDelta);
    return;
  }
  // A changed number of blocks shifts the later ones to other tree nodes, so the trees are built
  // anew. When the edit removed all the text, nothing is inserted and the index is left empty.
  blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(first),
                blocks_.begin() + static_cast<std::ptrdiff_t>(last + 1));
  blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(first), std::make_move_iterator(made.begin()),
                 std::make_move_iterator(made.end()));
  RebuildTrees();
}

}  // namespace qv
