/*
 * Splits PDF text into tokens and groups them into values, dictionaries and references. The lexer
 * holds the one piece of moving state, its position, and each parse step goes on from where the
 * last token ended; a step that reads ahead must put the position back. Results are mostly spans
 * into the text given, so they mean something only together with that same text. Malformed input
 * yields an empty optional or an error token, not an exception.
 */
#include "PdfSyntax.h"

#include <cmath>
#include <cstdint>

namespace qv::pdf {
namespace {

// The characters that end a word: white space and delimiters. A table, as
// every byte of every page's content is looked up.
struct Classes {
  bool regular[256];
  constexpr Classes() : regular() {
    for (int c = 0; c < 256; ++c) regular[c] = true;
    // A word ends at one of these even with no space between, so "/Type/Page" is two names.
    for (const char c : {' ', '\n', '\r', '\t', '\f', '\0', '(', ')', '<', '>', '[', ']', '{', '}', '/', '%'}) {
      regular[static_cast<unsigned char>(c)] = false;
    }
  }
};
constexpr Classes kClasses;

// The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
bool IsRegular(char c) { return kClasses.regular[static_cast<unsigned char>(c)]; }

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Nesting deeper than any file QPdfWriter writes is taken as damage, before
// it could exhaust the stack.
constexpr int kMaxDepth = 32;

// Reads one value by recursive descent and leaves the lexer just behind it. After a failure the
// position is wherever reading stopped.
std::optional<Span> ParseValue(Lexer& lexer, QByteArrayView text, int depth) {
  if (depth > kMaxDepth) return std::nullopt;
  const Token first = lexer.Next();
  switch (first.kind) {
    case TokenKind::DictBegin:
      for (;;) {
        const Token key = lexer.Next();
        if (key.kind == TokenKind::DictEnd) return Span{first.span.begin, key.span.end};
        // A key without a value fails here too: in "<< /A >>" the closing token is read as the
        // value and refused.
        if (key.kind != TokenKind::Name || !ParseValue(lexer, text, depth + 1)) return std::nullopt;
      }
    case TokenKind::ArrayBegin:
      for (;;) {
        // Only a look at the next token tells whether the array ends; if not, that token opens an
        // element and must be read again.
        const qsizetype at = lexer.Position();
        const Token next = lexer.Next();
        if (next.kind == TokenKind::ArrayEnd) return Span{first.span.begin, next.span.end};
        lexer.Seek(at);
        if (!ParseValue(lexer, text, depth + 1)) return std::nullopt;
      }
    case TokenKind::Number: {
      // "N G R" is one value, a reference.
      const qsizetype at = lexer.Position();
      // Two tokens are read ahead and given back when they form no reference. In "[1 2 3]" the 1
      // is followed by 2 and 3, so the lexer returns to just after the 1.
      const Token generation = lexer.Next();
      const Token r = lexer.Next();
      if (generation.kind == TokenKind::Number && r.kind == TokenKind::Keyword && lexer.Text(r) == "R") {
        return Span{first.span.begin, r.span.end};
      }
      lexer.Seek(at);
      return first.span;
    }
    case TokenKind::Name:
    case TokenKind::String:
    case TokenKind::HexString:
    case TokenKind::Keyword:
      return first.span;
    // The end of the text, an error or a closing bracket where a value should start.
    default:
      return std::nullopt;
  }
}

}  // namespace

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

Token Lexer::Next() {
  const qsizetype size = text_.size();
  // Loops because a comment may be followed by more white space and further comments.
  for (;;) {
    while (at_ < size && IsWhiteSpace(text_[at_])) ++at_;
    if (at_ >= size || text_[at_] != '%') break;
    while (at_ < size && text_[at_] != '\n' && text_[at_] != '\r') ++at_;
  }
  if (at_ >= size) return {TokenKind::End, {size, size}};
  const qsizetype begin = at_;
  auto token = [&](TokenKind kind, qsizetype end) {
    at_ = end;
    return Token{kind, {begin, end}};
  };
  const char c = text_[at_];
  const char after = at_ + 1 < size ? text_[at_ + 1] : '\0';
  switch (c) {
    case '(': {
      int depth = 0;
      // Starts on the opening bracket itself, so depth is 1 from the first step: "(a(b)c)" counts
      // 1, 2, 1, 0. A backslash skips the next character, which keeps "\)" from closing the
      // string.
      for (qsizetype i = at_; i < size; ++i) {
        if (text_[i] == '\\') {
          ++i;
        } else if (text_[i] == '(') {
          ++depth;
        } else if (text_[i] == ')' && --depth == 0) {
          return token(TokenKind::String, i + 1);
        }
      }
      return token(TokenKind::Error, size);
    }
    case '<': {
      if (after == '<') return token(TokenKind::DictBegin, at_ + 2);
      for (qsizetype i = at_ + 1; i < size; ++i) {
        if (text_[i] == '>') return token(TokenKind::HexString, i + 1);
        if (!IsHexDigit(text_[i]) && !IsWhiteSpace(text_[i])) break;
      }
      return token(TokenKind::Error, at_ + 1);
    }
    case '>':
      return after == '>' ? token(TokenKind::DictEnd, at_ + 2) : token(TokenKind::Error, at_ + 1);
    case '[': return token(TokenKind::ArrayBegin, at_ + 1);
    case ']': return token(TokenKind::ArrayEnd, at_ + 1);
    case ')': return token(TokenKind::Error, at_ + 1);
    case '{': case '}': return token(TokenKind::Keyword, at_ + 1);
    default: break;
  }
  // The first character is taken untested: it may be the slash of a name, and taking it ensures
  // that the lexer moves on.
  qsizetype end = at_ + 1;
  while (end < size && IsRegular(text_[end])) ++end;
  if (c == '/') return token(TokenKind::Name, end);
  const QByteArrayView word = text_.sliced(begin, end - begin);
  return token(IsNumber(word) ? TokenKind::Number : TokenKind::Keyword, end);
}

std::optional<Span> ValueAt(QByteArrayView text, qsizetype at) {
  Lexer lexer(text, at);
  return ParseValue(lexer, text, 0);
}

const DictEntry* Dict::Find(QByteArrayView key) const {
  for (const DictEntry& entry : entries) {
    // The first entry wins when a key occurs twice. The pointer is valid only while the entries
    // stay unchanged.
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

std::optional<Dict> DictAt(QByteArrayView text, qsizetype at) {
  Lexer lexer(text, at);
  const Token open = lexer.Next();
  if (open.kind != TokenKind::DictBegin) return std::nullopt;
  Dict dict;
  for (;;) {
    const Token key = lexer.Next();
    if (key.kind == TokenKind::DictEnd) {
      dict.span = {open.span.begin, key.span.end};
      return dict;
    }
    if (key.kind != TokenKind::Name) return std::nullopt;
    // Depth 1, as this dictionary is itself the outermost level.
    const std::optional<Span> value = ParseValue(lexer, text, 1);
    if (!value) return std::nullopt;
    dict.entries.push_back({lexer.Text(key).sliced(1).toByteArray(), *value});
  }
}

std::optional<int> ReferenceOf(QByteArrayView value) {
  Lexer lexer(value);
  const Token number = lexer.Next();
  const Token generation = lexer.Next();
  const Token r = lexer.Next();
  // The value must end after the R, so "5 0 R" gives 5 but "5 0 R 6 0 R" gives nothing.
  if (number.kind != TokenKind::Number || generation.kind != TokenKind::Number || lexer.Text(r) != "R" ||
      lexer.Next().kind != TokenKind::End) {
    return std::nullopt;
  }
  bool ok = false;
  const int n = lexer.Text(number).toInt(&ok);
  if (!ok || n <= 0 || lexer.Text(generation) != "0") return std::nullopt;
  return n;
}

bool IsNumber(QByteArrayView token) {
  qsizetype i = 0;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
  bool digits = false;
  bool point = false;
  for (; i < token.size(); ++i) {
    if (token[i] >= '0' && token[i] <= '9') {
      digits = true;
    } else if (token[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // A sign or a point alone is no number, while "5." and ".25" are.
  return digits;
}

std::optional<double> NumberOf(QByteArrayView token) {
  if (!IsNumber(token)) return std::nullopt;
  // Up to 15 digits the digits and the power of ten are exact doubles and
  // their quotient the nearest double to the number; a page's content holds
  // tens of thousands of such numbers.
  std::int64_t digits = 0;
  int count = 0;
  int decimals = 0;
  bool point = false;
  for (const char c : token) {
    if (c == '.') {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = digits * 10 + (c - '0');
      // Leading zeros before the point do not count, but all digits after it do, so decimals never
      // exceeds count and the table index stays within 15. "-0.05" gives digits 5 and decimals 2,
      // hence -(5 / 100).
      if (digits != 0 || point) ++count;
      if (point) ++decimals;
      // Stopping at the sixteenth digit keeps the sum within 64 bits; the slower conversion below
      // then reads the whole token.
      if (count > 15) break;
    }
  }
  if (count <= 15) {
    static constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                       1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double value = static_cast<double>(digits) / kTens[decimals];
    return token.startsWith('-') ? -value : value;
  }
  bool ok = false;
  const double value = token.toDouble(&ok);
  if (!ok) return std::nullopt;
  return value;
}

std::optional<qsizetype> CountOf(QByteArrayView token) {
  if (token.isEmpty() || token.size() > 15) return std::nullopt;
  qsizetype value = 0;
  for (const char c : token) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

QByteArray FormatNumber(double value) {
  // Such a value would round to "0.0000" or "-0.0000", and the latter would be trimmed to "-0".
  if (std::abs(value) < 0.00005) return QByteArrayLiteral("0");
  QByteArray text = QByteArray::number(value, 'f', 4);
  while (text.endsWith('0')) text.chop(1);
  // The point stops the trimming of zeros, so 100 goes from "100.0000" to "100." and then "100",
  // not "1".
  if (text.endsWith('.')) text.chop(1);
  return text;
}

}  // namespace qv::pdf
