#include "authoring/QuestionDocument.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "authoring/AuthoringTexts.h"
#include "text/AppError.h"
#include "text/CharIndex.h"
#include "text/NumberFromText.h"

namespace qv {
namespace {

// Blanks of a bracket: length × factor, none when that is not positive. The
// factor is capped at the largest one the program gives, so that a hand-edited
// hole file cannot ask for a bracket of gigabytes.
std::size_t BlankCount(std::size_t length, std::int32_t factor) {
  const long long f = std::min<long long>(factor, QuestionDocument::kMaxSpaceCount);
  if (f <= 0) return 0;
  return length * static_cast<std::size_t>(f);
}

SjisString Bracket(std::size_t blanks) {
  SjisString bracket;
  bracket.reserve(blanks + 2);
  bracket += '(';
  bracket.append(blanks, ' ');
  bracket += ')';
  return bracket;
}

// Character boundaries, found by looking back only over the bytes that could
// be lead bytes: the byte before such a run ends a character, and the run
// itself pairs up from there. pos is a boundary when the run is even. (The
// end of the text is always a boundary: a lone lead byte there is a
// character of its own.) This stays short on Japanese text, where the
// general helpers may scan back to the start of a line.
bool AtCharBoundary(std::string_view s, std::size_t pos) {
  if (pos >= s.size()) return pos == s.size();
  std::size_t run = 0;
  while (run < pos && IsLeadByte(static_cast<unsigned char>(s[pos - 1 - run]))) ++run;
  return run % 2 == 0;
}

// The boundary at or before pos, and the one at or after it (pos limited to
// the text). Off a boundary, pos is the second byte of a character.
std::size_t FloorBoundary(std::string_view s, std::size_t pos) {
  pos = std::min(pos, s.size());
  return AtCharBoundary(s, pos) ? pos : pos - 1;
}

std::size_t CeilBoundary(std::string_view s, std::size_t pos) {
  pos = std::min(pos, s.size());
  return AtCharBoundary(s, pos) ? pos : pos + 1;
}

bool IsAsciiLetterFold(char a, char b) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return lower(a) == lower(b);
}

}  // namespace

std::string_view NoticeText(HoleCountNotice notice) {
  switch (notice) {
    case HoleCountNotice::NumberSymbolLimit: return authoring_text::kLimitNumberSymbols;
    case HoleCountNotice::KatakanaSymbolLimit: return authoring_text::kLimitKatakanaSymbols;
    case HoleCountNotice::WordChoiceLimit: return authoring_text::kLimitWordChoices;
    case HoleCountNotice::None: break;
  }
  return {};
}

bool AsciiEqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  std::size_t i = 0;
  while (i < a.size()) {
    const std::size_t la = CharLength(a, i);
    if (la != CharLength(b, i)) return false;
    if (la == 2) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
    } else if (!IsAsciiLetterFold(a[i], b[i])) {
      return false;
    }
    i += la;
  }
  return true;
}

// --- Blank-width factor --------------------------------------------------------

void QuestionDocument::SetSpaceCountFromText(std::string_view text) {
  const std::int32_t n = NumberFromText(text);
  spaceCount_ = std::clamp<std::int32_t>(n, kMinSpaceCount, kMaxSpaceCount);
}

// --- Hole table ------------------------------------------------------------------

HoleNumbers QuestionDocument::ConvertHole(std::string_view space,
                                                            std::string_view start,
                                                            std::string_view length) const {
  HoleNumbers h;
  const auto factor = ParseNumber(space);
  const auto first = ParseNumber(start);
  const auto count = ParseNumber(length);
  h.factorOk = factor.has_value();
  h.rangeOk = first && count;
  if (h.rangeOk) {
    // Limit the range to the text: a start before 0 or past the end is moved
    // to the nearest end, a negative length counts as 0; a start inside a
    // double-byte character moves to that character's start and an end inside
    // one moves past it, so the range covers every character it touches.
    const long long size = static_cast<long long>(text_.size());
    const long long rawStart = *first;
    const long long rawEnd = rawStart + std::max<long long>(*count, 0);
    const std::size_t begin =
        FloorBoundary(text_, static_cast<std::size_t>(std::clamp<long long>(rawStart, 0, size)));
    const std::size_t end = CeilBoundary(
        text_, static_cast<std::size_t>(std::clamp<long long>(rawEnd, static_cast<long long>(begin), size)));
    h.begin = begin;
    h.size = end - begin;
    if (h.factorOk) h.width = BlankCount(h.size, *factor) + 2;
  }
  return h;
}

void QuestionDocument::InsertHole(std::size_t at, SjisString space, SjisString start, SjisString length,
                                  SjisString answer, const HoleNumbers& numbers) {
  const bool canonicalStart = numbers.rangeOk && start == DecimalText(static_cast<long long>(numbers.begin));
  holes_.insert(at, HoleEntry{std::move(space), std::move(start), std::move(length), std::move(answer), numbers});
  tidy_ = tidy_ && canonicalStart && IsTidyAfterInsert(at);
}

bool QuestionDocument::IsTidyAfterInsert(std::size_t at) const {
  const HoleNumbers& h = holes_[at].numbers;
  if (!h.rangeOk || !h.factorOk || h.size == 0) return false;
  if (at > 0) {
    const HoleNumbers& before = holes_[at - 1].numbers;
    if (before.begin + before.size > h.begin) return false;
  }
  if (at + 1 < holes_.size() && h.begin + h.size > holes_[at + 1].numbers.begin) return false;
  return true;
}

std::size_t QuestionDocument::FirstHoleEndingAfter(std::size_t pos) const {
  return holes_.PartitionPoint([&](const HoleEntry& e) { return e.numbers.begin + e.numbers.size <= pos; });
}

std::size_t QuestionDocument::HoleStartingAt(std::size_t pos) const {
  const std::size_t found = holes_.PartitionPoint([&](const HoleEntry& e) { return e.numbers.begin < pos; });
  if (found == holes_.size() || holes_[found].numbers.begin != pos) return HoleCount();
  return found;
}

void QuestionDocument::EraseHole(std::size_t at) {
  holes_.erase(at);
  if (holes_.empty()) tidy_ = true;
}

void QuestionDocument::ClearHoles() {
  holes_.clear();
  tidy_ = true;
}

const HoleNumbers& QuestionDocument::CheckedRange(std::size_t i) const {
  const HoleEntry& e = holes_[i];
  if (!e.numbers.rangeOk) {
    if (!ParseNumber(e.start)) throw AppError::NotInteger(e.start);
    throw AppError::NotInteger(e.length);
  }
  return e.numbers;
}

std::size_t QuestionDocument::BracketWidth(std::size_t i) const {
  const HoleNumbers& h = CheckedRange(i);
  if (!h.factorOk) throw AppError::NotInteger(holes_[i].space);
  return h.width;
}

long long QuestionDocument::ViewShift(std::size_t i) const {
  // In a tidy table every field is a number: the chunk sums give the shift.
  if (tidy_) return holes_.GrowthBefore(i);
  long long shift = 0;
  std::size_t k = 0;
  holes_.FindIf([&](const HoleEntry& e) {
    if (k == i) return true;
    if (!e.numbers.rangeOk || !e.numbers.factorOk) BracketWidth(k);  // throws the conversion error
    shift += e.numbers.Growth();
    ++k;
    return false;
  });
  return shift;
}

std::vector<SjisString> QuestionDocument::List(SjisString HoleEntry::*field) const {
  std::vector<SjisString> list;
  list.reserve(HoleCount());
  holes_.ForEach([&](const HoleEntry& e) { list.push_back(e.*field); });
  return list;
}

std::vector<HoleNumbers> QuestionDocument::AllNumbers() const {
  std::vector<HoleNumbers> numbers;
  numbers.reserve(HoleCount());
  holes_.ForEach([&](const HoleEntry& e) { numbers.push_back(e.numbers); });
  return numbers;
}

HoleLine QuestionDocument::HoleAt(std::size_t i) const {
  const HoleEntry& e = holes_[i];
  return HoleLine{e.space, e.start, e.length, e.answer};
}

ViewReplacement QuestionDocument::ReplaceInView(long long position, std::size_t length, SjisString text) {
  const std::size_t pos =
      static_cast<std::size_t>(std::clamp<long long>(position, 0, static_cast<long long>(View().size())));
  SjisString& view = EditableView();
  length = std::min(length, view.size() - pos);
  view.replace(pos, length, text);
  return ViewReplacement{pos, length, std::move(text)};
}

void QuestionDocument::AppendHoleFields(SjisString space, SjisString start, SjisString length,
                                        SjisString answer) {
  const HoleNumbers numbers = ConvertHole(space, start, length);
  InsertHole(HoleCount(), std::move(space), std::move(start), std::move(length), std::move(answer),
             numbers);
  viewDerived_ = false;  // the view has no bracket for it until RebuildView
}

void QuestionDocument::AppendHole(const HoleLine& line) {
  AppendHoleFields(line.space, line.start, line.length, line.answer);
}

ByteRange QuestionDocument::HoleRangeAt(std::size_t i) const {
  if (i >= HoleCount()) throw AppError::IndexOutOfRange(static_cast<long long>(i));
  const HoleNumbers& h = CheckedRange(i);
  return ByteRange{h.begin, h.size};
}

// --- Make hole ---------------------------------------------------------------------

MakeHoleResult QuestionDocument::MakeHole(std::size_t s, std::size_t len) {
  MakeHoleResult result;
  if (len == 0) {
    result.status = MakeHoleStatus::EmptySelection;
    return result;
  }
  if (s > text_.size() || len > text_.size() - s || !AtCharBoundary(text_, s) ||
      !AtCharBoundary(text_, s + len)) {
    result.status = MakeHoleStatus::InvalidSelection;
    return result;
  }

  // Overlap test on the selection as made, before the line-break trim: the
  // selection [s, se] meets hole [b, e] when either end lies in the hole or it
  // covers the hole.
  const long long sel = static_cast<long long>(s);
  const long long se = sel + static_cast<long long>(len) - 1;
  // Holes in order and apart: only the first one that ends after s can meet
  // the selection. Otherwise every hole is looked at.
  const std::vector<HoleNumbers> holes = tidy_ ? std::vector<HoleNumbers>() : AllNumbers();
  if (tidy_) {
    const std::size_t i = FirstHoleEndingAfter(s);
    if (i < HoleCount() && static_cast<long long>(holes_[i].numbers.begin) <= se) {
      result.status = MakeHoleStatus::Overlap;
      return result;
    }
  }
  for (std::size_t i = 0; i < holes.size(); ++i) {
    if (!holes[i].rangeOk) CheckedRange(i);  // throws the conversion error
    const long long b = static_cast<long long>(holes[i].begin);
    const long long e = b + static_cast<long long>(holes[i].size) - 1;
    if ((b <= sel && sel <= e) || (b <= se && se <= e) || (sel < b && se > e)) {
      result.status = MakeHoleStatus::Overlap;
      return result;
    }
  }

  // A selection that ends with a line break stops before it.
  if (len >= 2 && text_[s + len - 2] == '\r' && text_[s + len - 1] == '\n') len -= 2;
  if (len == 0) {
    result.status = MakeHoleStatus::LineBreakOnly;
    return result;
  }
  // An answer cannot hold a line break: the hole file keeps one hole a line.
  // (CR and LF never occur as the second byte of a double-byte character.)
  const std::string_view selected(text_.data() + s, len);
  if (selected.find_first_of("\r\n") != std::string_view::npos) {
    result.status = MakeHoleStatus::InnerLineBreak;
    return result;
  }

  // The new hole goes behind every hole whose start is not greater than its
  // own (the table is in ascending order of start).
  std::size_t index = HoleCount();
  if (tidy_) index = holes_.PartitionPoint([&](const HoleEntry& e) { return e.numbers.begin <= s; });
  while (!tidy_ && index > 0 && holes[index - 1].begin > s) --index;
  // Everything that can fail is done before the document changes.
  const long long shift = ViewShift(index);

  HoleNumbers numbers;
  numbers.rangeOk = true;
  numbers.factorOk = true;
  numbers.begin = s;
  numbers.size = len;
  numbers.width = BlankCount(len, spaceCount_) + 2;
  InsertHole(index, DecimalText(spaceCount_), DecimalText(static_cast<long long>(s)),
             DecimalText(static_cast<long long>(len)), SjisString(selected), numbers);

  result.status = MakeHoleStatus::Made;
  result.index = index;
  result.coloured = ByteRange{s, len};
  switch (HoleCount()) {
    case 20: result.notice = HoleCountNotice::NumberSymbolLimit; break;
    case 42: result.notice = HoleCountNotice::KatakanaSymbolLimit; break;
    case 100: result.notice = HoleCountNotice::WordChoiceLimit; break;
    default: break;
  }
  result.view = ReplaceInView(static_cast<long long>(s) + shift, len, Bracket(numbers.width - 2));
  return result;
}

// --- Close hole --------------------------------------------------------------------

CloseHoleResult QuestionDocument::CloseHole(std::size_t selectionStart, std::string_view selectedText,
                                            const TextEqualsIgnoringCase& equals) {
  CloseHoleResult result;
  // The hole is found by its start as decimal text: in a tidy table the
  // decimal texts are the numbers, in order.
  std::size_t index = HoleCount();
  if (tidy_) {
    index = HoleStartingAt(selectionStart);
  } else {
    const SjisString startText = DecimalText(static_cast<long long>(selectionStart));
    index = holes_.FindIf([&](const HoleEntry& e) { return e.start == startText; });
  }
  if (index == HoleCount()) {
    result.status = CloseHoleStatus::NoHoleAtStart;
    return result;
  }
  // The selected text must equal some hole's answer; it nearly always is the
  // answer of the hole found, so that one is compared first.
  const HoleEntry& found = holes_[index];
  const bool isAnswer =
      equals(selectedText, found.answer) ||
      holes_.FindIf([&](const HoleEntry& e) { return &e != &found && equals(selectedText, e.answer); }) < HoleCount();
  if (!isAnswer) {
    result.status = CloseHoleStatus::NoSuchAnswer;
    return result;
  }

  // Positions are taken before the removal; conversions fail before any change.
  const HoleNumbers& h = CheckedRange(index);
  const std::size_t width = BracketWidth(index);
  const long long shift = ViewShift(index);
  const ByteRange range{h.begin, h.size};

  // The bracket gives way to the characters the hole covers. For every hole
  // made here these are its answer; for a hole read from a file whose answer
  // no longer matches the text, the text's own characters keep the view equal
  // to the text with the remaining brackets.
  SjisString restored = text_.substr(range.start, range.length);

  result.status = CloseHoleStatus::Closed;
  result.index = index;
  result.hole = HoleAt(index);
  result.coloured = range;
  result.view = ReplaceInView(static_cast<long long>(range.start) + shift, width, std::move(restored));
  EraseHole(index);
  if (HoleCount() == 0 && !viewIsText_ && view_ == text_) ViewBecomesText();
  return result;
}

// --- Start again and typing detection ---------------------------------------------

StartAgainResult QuestionDocument::StartAgain() { return Discard(std::nullopt); }

StartAgainResult QuestionDocument::Discard(const std::optional<Edit>& edit) {
  StartAgainResult result;
  result.colourBlack = ByteRange{0, text_.size()};
  result.bySpans = tidy_ && viewDerived_;
  if (result.bySpans) result.spans = RestoredSpans(edit);
  ClearHoles();
  ViewBecomesText();
  viewDerived_ = true;
  return result;
}

std::vector<RestoredSpan> QuestionDocument::RestoredSpans(const std::optional<Edit>& edit) const {
  std::vector<RestoredSpan> spans;
  spans.reserve(HoleCount() + 1);
  const std::vector<HoleNumbers> holes = AllNumbers();
  const std::size_t n = HoleCount();
  std::size_t i = 0;
  std::size_t shift = 0;  // view bytes minus text bytes before the hole at i
  // Holes before the edit (all of them without one); a hole that ends where
  // the edit starts goes with the edit.
  for (; i < n && (!edit || holes[i].begin + holes[i].size < edit->pos); ++i) {
    const HoleNumbers& h = holes[i];
    spans.push_back({ByteRange{h.begin, h.size}, h.width, h.width});  // a bracket is single-byte
    shift += h.width - h.size;
  }
  if (!edit) return spans;
  // The edit with the holes it touches: one span from the first of them to the last.
  std::size_t low = edit->pos;
  std::size_t high = edit->pos + edit->removed;
  std::size_t extra = 0;
  for (; i < n && holes[i].begin <= high; ++i) {
    const HoleNumbers& h = holes[i];
    low = std::min(low, h.begin);
    high = std::max(high, h.begin + h.size);
    extra += h.width - h.size;
  }
  const std::size_t viewBytes = high - low + extra;
  const std::size_t textBytes = high - low + edit->inserted - edit->removed;
  if (viewBytes > 0 || textBytes > 0) {
    const std::string_view shown = std::string_view(View()).substr(std::min(low + shift, View().size()), viewBytes);
    spans.push_back({ByteRange{low, textBytes}, viewBytes, CharIndexMap::CharsOfBytes(shown)});
  }
  // Holes after it have moved with the text.
  for (; i < n; ++i) {
    const HoleNumbers& h = holes[i];
    spans.push_back({ByteRange{h.begin + edit->inserted - edit->removed, h.size}, h.width, h.width});
  }
  return spans;
}

TypingResult QuestionDocument::TextChanged(SjisString newText) {
  text_ = std::move(newText);
  TypingResult result;
  if (blankMode_ || HoleCount() > 0) {
    blankMode_ = false;
    result.holesDiscarded = StartAgain();
    result.holesDiscarded->bySpans = false;  // the edit is not known
    result.holesDiscarded->spans.clear();
  } else {
    ViewBecomesText();
  }
  viewDerived_ = true;
  return result;
}

TypingResult QuestionDocument::ApplyEdit(std::size_t pos, std::size_t removedBytes, std::string_view inserted) {
  pos = std::min(pos, text_.size());
  removedBytes = std::min(removedBytes, text_.size() - pos);
  // With no hole the view is a copy of the text, so the same edit keeps it one.
  const bool viewFollows = !blankMode_ && HoleCount() == 0 && View().size() == text_.size();
  TypingResult result;
  if (blankMode_ || HoleCount() > 0) {
    // The spans are read off the view as it was; the view is then the text,
    // which takes the edit.
    blankMode_ = false;
    result.holesDiscarded = Discard(Edit{pos, removedBytes, inserted.size()});
    text_.replace(pos, removedBytes, inserted);
    result.holesDiscarded->colourBlack = ByteRange{0, text_.size()};
    return result;
  }
  text_.replace(pos, removedBytes, inserted);
  if (viewFollows) {
    if (!viewIsText_) view_.replace(pos, removedBytes, inserted);
    result.viewEdit = ViewReplacement{pos, removedBytes, SjisString(inserted)};
  } else {
    ViewBecomesText();
  }
  viewDerived_ = true;
  return result;
}

// --- Loading a question file set ---------------------------------------------------

void QuestionDocument::LoadText(SjisString text) {
  ClearHoles();
  text_ = std::move(text);
  // Room to type in: the first key after a load would otherwise move the
  // whole text to a larger buffer.
  text_.reserve(RoomToType(text_.size()));
  ViewBecomesText();
  viewDerived_ = true;
}

SjisString QuestionDocument::DerivedView() const {
  // Convert every hole first, in index order, so that the first field that is
  // no number is the one reported.
  const std::size_t n = HoleCount();
  const std::vector<HoleNumbers> numbers = AllNumbers();
  bool ordered = true;
  std::size_t previousEnd = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const HoleNumbers& h = numbers[i];
    if (!h.rangeOk || !h.factorOk) BracketWidth(i);  // throws the conversion error
    if (h.begin < previousEnd) ordered = false;
    previousEnd = h.begin + h.size;
  }

  SjisString view;
  if (ordered) {
    // Holes in order and apart: one pass over the text gives the same result
    // as replacing hole by hole at start + view shift.
    std::size_t reserve = text_.size();
    for (std::size_t i = 0; i < n; ++i) reserve += numbers[i].width;
    view.reserve(reserve);
    std::size_t cursor = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const HoleNumbers& h = numbers[i];
      view.append(text_, cursor, h.begin - cursor);
      view += '(';
      view.append(h.width - 2, ' ');
      view += ')';
      cursor = h.begin + h.size;
    }
    view.append(text_, cursor, SjisString::npos);
    return view;
  }

  // Holes out of order or overlapping (a hand-edited file): apply the rule
  // literally, each replacement limited to the view.
  view = text_;
  long long shift = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const HoleNumbers& h = numbers[i];
    const long long at = static_cast<long long>(h.begin) + shift;
    const std::size_t pos =
        static_cast<std::size_t>(std::clamp<long long>(at, 0, static_cast<long long>(view.size())));
    view.replace(pos, std::min(h.size, view.size() - pos), Bracket(h.width - 2));
    shift += static_cast<long long>(h.width) - static_cast<long long>(h.size);
  }
  return view;
}

void QuestionDocument::ViewBecomesText() {
  // The view's buffer is kept for the next hole: handing a buffer the size of
  // the text back to the system costs more than the key that discarded the
  // holes.
  view_.clear();
  viewIsText_ = true;
}

SjisString& QuestionDocument::EditableView() {
  if (viewIsText_) {
    view_ = text_;
    viewIsText_ = false;
  }
  return view_;
}

void QuestionDocument::RebuildView() {
  view_ = DerivedView();
  viewIsText_ = false;
  viewDerived_ = true;
}

std::optional<std::vector<QuestionDocument::BracketSpan>> QuestionDocument::BracketsInOrder() const {
  if (!tidy_ || !viewDerived_) return std::nullopt;
  std::vector<BracketSpan> spans;
  spans.reserve(HoleCount());
  holes_.ForEach([&](const HoleEntry& e) {
    spans.push_back({ByteRange{e.numbers.begin, e.numbers.size}, e.numbers.width});
  });
  return spans;
}

// --- Undo and redo ---------------------------------------------------------------------

void QuestionDocument::ReplaceText(std::size_t pos, std::size_t removedBytes, std::string_view inserted) {
  pos = std::min(pos, text_.size());
  removedBytes = std::min(removedBytes, text_.size() - pos);
  text_.replace(pos, removedBytes, inserted);
  // With no hole the view is the text itself; holes put back afterwards
  // (RestoreHoles) derive it again.
  ViewBecomesText();
  viewDerived_ = HoleCount() == 0;
}

void QuestionDocument::RestoreHoles(std::vector<SjisString> space, std::vector<SjisString> start,
                                    std::vector<SjisString> length, std::vector<SjisString> answer) {
  ClearHoles();
  const std::size_t n = std::min({space.size(), start.size(), length.size(), answer.size()});
  for (std::size_t i = 0; i < n; ++i) {
    AppendHoleFields(std::move(space[i]), std::move(start[i]), std::move(length[i]), std::move(answer[i]));
  }
  try {
    RebuildView();
  } catch (const AppError&) {
    // A field that is no number: the view is a copy of the text, as on opening.
    ViewBecomesText();
    viewDerived_ = false;
  }
}

// --- Decoys and New document ---------------------------------------------------------

DecoyCleanup QuestionDocument::SetDecoys(std::string_view text) {
  DecoyCleanup cleanup = CleanDecoys(text);
  decoys_ = cleanup.text;
  decoyCount_ = cleanup.count;
  return cleanup;
}

void QuestionDocument::NewDocument() {
  text_.clear();
  ViewBecomesText();
  ClearHoles();
  viewDerived_ = true;
  decoys_.clear();
  decoyCount_ = 0;
  blankMode_ = false;
}

}  // namespace qv
