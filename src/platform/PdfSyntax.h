#pragma once
// The tokens of PDF syntax, for reading the files QPdfWriter writes: the
// objects of the file and the operators of a page's content stream. Spans
// are byte offsets into the text read, so that a reader can copy what it
// does not change as it was.
#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <vector>

namespace qv::pdf {

struct Span {
  qsizetype begin = 0;
  qsizetype end = 0;
};

enum class TokenKind {
  Number,      // 12, -3.5, .25
  Name,        // /Font (the text keeps its slash)
  String,      // (text), escapes and nested brackets included
  HexString,   // <00A1>
  ArrayBegin,  // [
  ArrayEnd,    // ]
  DictBegin,   // <<
  DictEnd,     // >>
  Keyword,     // obj, R, true, an operator (BT, Tj, cm, ...)
  End,         // no more text
  Error,       // text that is no PDF token (an unclosed string, a lone ">")
};

struct Token {
  TokenKind kind = TokenKind::End;
  Span span;
};

class Lexer {
 public:
  explicit Lexer(QByteArrayView text, qsizetype at = 0) : text_(text), at_(at) {}

  // The next token after white space and comments.
  Token Next();
  qsizetype Position() const { return at_; }
  void Seek(qsizetype at) { at_ = at; }
  QByteArrayView Text(const Token& token) const {
    return text_.sliced(token.span.begin, token.span.end - token.span.begin);
  }

 private:
  QByteArrayView text_;
  qsizetype at_ = 0;
};

bool IsWhiteSpace(char c);

// The value that starts at `at` (after white space): a dictionary, an array,
// a reference "N G R" or a single token. Nothing when it is malformed.
std::optional<Span> ValueAt(QByteArrayView text, qsizetype at);

struct DictEntry {
  QByteArray key;  // without its slash
  Span value;
};

// The entries of the dictionary that starts at `at`, and the span of the
// whole dictionary (from "<<" to ">>"). Nothing when it is no dictionary.
struct Dict {
  Span span;
  std::vector<DictEntry> entries;
  const DictEntry* Find(QByteArrayView key) const;
};
std::optional<Dict> DictAt(QByteArrayView text, qsizetype at);

// "N 0 R" read as N; nothing for any other value.
std::optional<int> ReferenceOf(QByteArrayView value);
// Whether a token is a number: an optional sign, digits and at most one point.
bool IsNumber(QByteArrayView token);
// A number token read as a double; nothing for any other token.
std::optional<double> NumberOf(QByteArrayView token);
// A token of digits only (an offset, a length, a count) read as a number;
// nothing for any other token or one too large to be an offset.
std::optional<qsizetype> CountOf(QByteArrayView token);

// A number as written in a PDF: up to four decimals, no exponent, no "-0".
QByteArray FormatNumber(double value);

}  // namespace qv::pdf
