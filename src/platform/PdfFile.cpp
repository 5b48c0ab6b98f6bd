/*
 * Splits a PDF held in memory into its numbered objects and puts it together again after some were
 * replaced or added. Read takes a narrow shape, one cross-reference table with generation 0 and no
 * gaps in the numbers, and gives nullopt for anything else instead of a partial result. Each
 * object keeps its own bytes, with value and stream as spans inside them, so untouched objects go
 * back byte for byte. Set and Add work on these objects; Write then computes the offsets, the
 * table and the trailer's Size anew.
 */
#include "PdfFile.h"

#include <algorithm>
#include <functional>

namespace qv::pdf {
namespace {

constexpr qsizetype kEntryLength = 20;  // one line of the cross-reference table

// Positions count from the start of the whole file; Read rebases them to the object before storing
// them.
struct ParsedObject {
  Span value;
  std::optional<Span> stream;
  qsizetype end = 0;  // after "endobj"
};

using LengthOf = std::function<std::optional<qsizetype>(int number)>;

// The kind is compared as well, so that other tokens with the same text do not pass.
bool Is(const Lexer& lexer, const Token& token, QByteArrayView keyword) {
  return token.kind == TokenKind::Keyword && lexer.Text(token) == keyword;
}

// "N 0 obj", its value, a stream's data, "endobj". `lengthOf` reads a
// stream's length held in another object.
std::optional<ParsedObject> ParseObject(QByteArrayView bytes, qsizetype at, int number, qsizetype limit,
                                        const LengthOf& lengthOf) {
  // The lexer sees nothing past `limit`, so a damaged object cannot run on into the next one.
  Lexer lexer(bytes.first(limit), at);
  const Token n = lexer.Next();
  const Token generation = lexer.Next();
  const Token obj = lexer.Next();
  // The number must stand exactly at the offset from the table; even white space before it is
  // refused.
  if (n.span.begin != at || lexer.Text(n) != QByteArray::number(number) || lexer.Text(generation) != "0" ||
      !Is(lexer, obj, "obj")) {
    return std::nullopt;
  }
  ParsedObject parsed;
  const std::optional<Span> value = ValueAt(bytes.first(limit), lexer.Position());
  if (!value) return std::nullopt;
  parsed.value = *value;
  lexer.Seek(value->end);
  Token next = lexer.Next();
  if (Is(lexer, next, "stream")) {
    const std::optional<Dict> dict = DictAt(bytes, value->begin);
    const DictEntry* length = dict ? dict->Find("Length") : nullptr;
    if (!length) return std::nullopt;
    const QByteArrayView lengthText = bytes.sliced(length->value.begin, length->value.end - length->value.begin);
    std::optional<qsizetype> size;
    if (const std::optional<qsizetype> direct = CountOf(lengthText)) {
      size = direct;
    } else if (const std::optional<int> ref = ReferenceOf(lengthText); ref && lengthOf) {
      size = lengthOf(*ref);
    }
    // The data starts after a line feed, or a carriage return and line feed; a carriage return
    // alone is refused.
    qsizetype data = next.span.end;
    if (data < limit && bytes[data] == '\r') ++data;
    if (data >= limit || bytes[data] != '\n') return std::nullopt;
    ++data;
    // Compared with the room left, not by adding to `data`, so a huge length cannot overflow.
    if (!size || *size < 0 || *size > limit - data) return std::nullopt;
    parsed.stream = Span{data, data + *size};
    // The data may hold any bytes, so it is skipped by its length and not read as tokens.
    // "endstream" must then follow, which also checks the length.
    lexer.Seek(data + *size);
    if (!Is(lexer, lexer.Next(), "endstream")) return std::nullopt;
    next = lexer.Next();
  }
  if (!Is(lexer, next, "endobj")) return std::nullopt;
  parsed.end = next.span.end;
  return parsed;
}

}  // namespace

std::optional<PdfFile> PdfFile::Read(const QByteArray& bytes) {
  if (!bytes.startsWith("%PDF-")) return std::nullopt;
  // The last one is taken, as the end of the file decides which table holds.
  const qsizetype startxref = bytes.lastIndexOf("startxref");
  if (startxref < 0) return std::nullopt;
  Lexer tail(bytes, startxref + 9);
  const Token xrefToken = tail.Next();
  const std::optional<qsizetype> xrefAt = CountOf(tail.Text(xrefToken));
  // "%%EOF" is a comment to the lexer: it is looked for as text.
  if (!xrefAt || !QByteArrayView(bytes).sliced(xrefToken.span.end).trimmed().startsWith("%%EOF")) {
    return std::nullopt;
  }
  const qsizetype xref = *xrefAt;
  if (xref <= 0 || xref >= startxref) return std::nullopt;

  // One section "xref / 0 N / N lines", then the trailer.
  Lexer lexer(bytes, xref);
  const Token keyword = lexer.Next();
  const Token first = lexer.Next();
  const Token count = lexer.Next();
  if (keyword.span.begin != xref || !Is(lexer, keyword, "xref") || lexer.Text(first) != "0") return std::nullopt;
  const std::optional<qsizetype> counted = CountOf(lexer.Text(count));
  // At least 2 means the free head and one object, so `offsets` is not empty when its front is
  // used below. The upper bound keeps the count within what the bytes before startxref could hold.
  if (!counted || *counted < 2 || *counted > startxref / kEntryLength) return std::nullopt;
  const int size = static_cast<int>(*counted);
  qsizetype entries = count.span.end;
  while (entries < bytes.size() && IsWhiteSpace(bytes[entries])) ++entries;
  if (entries + size * kEntryLength > startxref) return std::nullopt;
  std::vector<std::pair<qsizetype, int>> offsets;  // offset, number
  for (int i = 0; i < size; ++i) {
    // A line is ten digits of offset, a space, five of generation, a space, then n or f at
    // position 17.
    const QByteArrayView line = QByteArrayView(bytes).sliced(entries + i * kEntryLength, kEntryLength);
    const bool inUse = line.sliced(17, 1) == "n";
    if (line[10] != ' ' || line[16] != ' ' || (!inUse && line.sliced(17, 1) != "f")) return std::nullopt;
    if (i == 0 || !inUse) {
      if (inUse || i != 0) return std::nullopt;  // only the head of the free list
      continue;
    }
    const std::optional<qsizetype> offset = CountOf(line.first(10));
    if (!offset || line.sliced(11, 5) != "00000" || *offset <= 0 || *offset >= xref) return std::nullopt;
    offsets.emplace_back(*offset, i);
  }
  lexer.Seek(entries + size * kEntryLength);
  if (!Is(lexer, lexer.Next(), "trailer")) return std::nullopt;
  const std::optional<Dict> trailer = DictAt(bytes, lexer.Position());
  // Prev and XRefStm point to further tables and Encrypt to encrypted content, none of which is
  // handled here.
  if (!trailer || !trailer->Find("Root") || trailer->Find("Prev") || trailer->Find("Encrypt") ||
      trailer->Find("XRefStm")) {
    return std::nullopt;
  }
  const DictEntry* sizeEntry = trailer->Find("Size");
  if (!sizeEntry || CountOf(bytes.sliced(sizeEntry->value.begin, sizeEntry->value.end - sizeEntry->value.begin)) !=
                        std::optional<qsizetype>(size)) {
    return std::nullopt;
  }

  // In file order the next object's offset is the limit of the one before it; for the last object
  // it is the table.
  std::sort(offsets.begin(), offsets.end());
  std::map<int, qsizetype> where;
  for (const auto& [offset, number] : offsets) where[number] = offset;
  // A stream's length held in another object: that object's value, a number.
  const LengthOf lengthOf = [&](int number) -> std::optional<qsizetype> {
    const auto it = where.find(number);
    if (it == where.end()) return std::nullopt;
    // No `lengthOf` is passed on, so lengths that refer to each other end in a refusal, not in
    // endless recursion.
    const std::optional<ParsedObject> length = ParseObject(bytes, it->second, number, xref, {});
    if (!length || length->stream) return std::nullopt;
    return CountOf(QByteArrayView(bytes).sliced(length->value.begin, length->value.end - length->value.begin));
  };

  PdfFile file;
  // Everything before the first object is kept as it is, including any comment lines after the
  // version.
  file.header_ = bytes.first(offsets.front().first);
  file.trailer_ = bytes.sliced(trailer->span.begin, trailer->span.end - trailer->span.begin);
  file.size_ = size;
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    const auto [offset, number] = offsets[i];
    const qsizetype next = i + 1 < offsets.size() ? offsets[i + 1].first : xref;
    const std::optional<ParsedObject> parsed = ParseObject(bytes, offset, number, next, lengthOf);
    if (!parsed) return std::nullopt;
    // Only line ends may stand between one object and the next.
    for (qsizetype at = parsed->end; at < next; ++at) {
      if (!IsWhiteSpace(bytes[at])) return std::nullopt;
    }
    Object object;
    object.number = number;
    // Includes the line ends up to the next object, so the objects can be joined without
    // separators.
    object.raw = bytes.sliced(offset, next - offset);
    // With the object at 500 and its value at 508, the stored span begins at 8 and stays right
    // wherever the object is moved.
    object.value = {parsed->value.begin - offset, parsed->value.end - offset};
    if (parsed->stream) object.stream = Span{parsed->stream->begin - offset, parsed->stream->end - offset};
    file.index_[number] = file.objects_.size();
    file.objects_.push_back(std::move(object));
  }
  return file;
}

const PdfFile::Object* PdfFile::Find(int number) const {
  const auto it = index_.find(number);
  return it == index_.end() ? nullptr : &objects_[it->second];
}

// An unknown number gives an empty view. The view points into the stored object, so it must not be
// used after Set has replaced that number.
QByteArrayView PdfFile::Value(int number) const {
  const Object* object = Find(number);
  if (!object) return {};
  return QByteArrayView(object->raw).sliced(object->value.begin, object->value.end - object->value.begin);
}

std::optional<QByteArrayView> PdfFile::StreamData(int number) const {
  const Object* object = Find(number);
  if (!object || !object->stream) return std::nullopt;
  return QByteArrayView(object->raw).sliced(object->stream->begin, object->stream->end - object->stream->begin);
}

// The value is written as given: for a stream, the caller must already have put the matching
// Length into it. For number 7 the head "7 0 obj\n" takes 8 bytes, so a value of 5 bytes spans 8
// to 13.
void PdfFile::Set(int number, const QByteArray& value, const std::optional<QByteArray>& stream) {
  Object object;
  object.number = number;
  object.raw = QByteArray::number(number) + " 0 obj\n";
  object.value = {object.raw.size(), object.raw.size() + value.size()};
  object.raw += value + '\n';
  if (stream) {
    object.raw += "stream\n";
    object.stream = Span{object.raw.size(), object.raw.size() + stream->size()};
    object.raw += *stream + "\nendstream\n";
  }
  object.raw += "endobj\n";
  if (const auto it = index_.find(number); it != index_.end()) {
    // A replaced object keeps its place in the file order.
    objects_[it->second] = std::move(object);
    return;
  }
  index_[number] = objects_.size();
  objects_.push_back(std::move(object));
  // Keeps size_ above every number in use, which Add and the offset table in Write rely on.
  size_ = std::max(size_, number + 1);
}

int PdfFile::Add(const QByteArray& value) {
  // size_ is one more than the highest number, so it is free; Set then raises it.
  const int number = size_;
  Set(number, value);
  return number;
}

std::vector<int> PdfFile::Numbers() const {
  std::vector<int> numbers;
  for (const Object& object : objects_) numbers.push_back(object.number);
  return numbers;
}

QByteArray PdfFile::Write() const {
  QByteArray out = header_;
  // -1 marks a number without an object, which can arise when Set is given a number beyond size_.
  std::vector<qsizetype> offsets(static_cast<std::size_t>(size_), -1);
  for (const Object& object : objects_) {
    offsets[static_cast<std::size_t>(object.number)] = out.size();
    out += object.raw;
  }
  const qsizetype xref = out.size();
  out += "xref\n0 " + QByteArray::number(size_) + "\n0000000000 65535 f \n";
  for (int i = 1; i < size_; ++i) {
    const qsizetype offset = offsets[static_cast<std::size_t>(i)];
    // Offset 1234 becomes "0000001234 00000 n \n", 20 bytes with the space before the line end;
    // readers find entries by that fixed length.
    out += offset < 0 ? QByteArrayLiteral("0000000000 65535 f \n")
                      : QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
  }
  QByteArray trailer = trailer_;
  const std::optional<Dict> dict = DictAt(trailer, 0);
  const DictEntry* sizeEntry = dict ? dict->Find("Size") : nullptr;
  if (sizeEntry) {
    // Done on a copy, as the new number may have more digits and shift what follows. That moves no
    // recorded offset, since the trailer comes after the objects and the table.
    trailer.replace(sizeEntry->value.begin, sizeEntry->value.end - sizeEntry->value.begin, QByteArray::number(size_));
  }
  out += "trailer\n" + trailer + "\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return out;
}

}  // namespace qv::pdf
