#include "PdfVerticalText.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <variant>
#include <vector>

#include "PdfFile.h"
#include "PdfSyntax.h"
#include "WholeFileReplace.h"

namespace qv {
namespace {

using namespace pdf;

QByteArrayView Slice(QByteArrayView text, Span span) { return text.sliced(span.begin, span.end - span.begin); }

// Whether a word is the given one (an operator, a keyword): compared without
// measuring the literal, as every word of every page passes here.
template <std::size_t N>
bool Is(QByteArrayView word, const char (&literal)[N]) {
  return word.size() == static_cast<qsizetype>(N - 1) && std::memcmp(word.data(), literal, N - 1) == 0;
}

// Flate data as zlib (qUncompress, which wants the decoded size first: a
// guess it grows as needed), so that no other library is needed.
std::optional<QByteArray> Inflate(QByteArrayView data) {
  QByteArray framed(4, '\0');
  qToBigEndian<quint32>(static_cast<quint32>(std::min<qsizetype>(data.size() * 32, 1 << 26)), framed.data());
  framed += data.toByteArray();
  QByteArray decoded = qUncompress(framed);
  if (decoded.isEmpty()) return std::nullopt;
  return decoded;
}

QByteArray Deflate(const QByteArray& data) { return qCompress(data).sliced(4); }

struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  // This matrix applied first, then `then`.
  Matrix Then(const Matrix& then) const {
    return {a * then.a + b * then.c, a * then.b + b * then.d, c * then.a + d * then.c,
            c * then.b + d * then.d, e * then.a + f * then.c + then.e, e * then.b + f * then.d + then.f};
  }
};

// One upright glyph in a text object of its own: "BT /Fn size Tf 1 0 0 -1 0
// 0 Tm ox oy Td <cid> Tj ET" under a cm that neither turns nor mirrors it.
struct Glyph {
  QByteArray font;  // the resource name, with its slash
  int cid = 0;
  Span fontName;    // the name in the stream
  Span move;        // "ox oy" before Td
  QByteArray vx, vy;  // the position vector that keeps the glyph in place, glyph units
};

struct Op {
  QByteArrayView name;
  std::vector<Token> operands;
};

// The operands as numbers; nothing unless they are N numbers.
template <std::size_t N>
std::optional<std::array<double, N>> Numbers(const Lexer& lexer, const std::vector<Token>& operands) {
  if (operands.size() != N) return std::nullopt;
  std::array<double, N> numbers{};
  for (std::size_t i = 0; i < N; ++i) {
    if (operands[i].kind != TokenKind::Number) return std::nullopt;
    const std::optional<double> n = NumberOf(lexer.Text(operands[i]));
    if (!n) return std::nullopt;
    numbers[i] = *n;
  }
  return numbers;
}

std::optional<Glyph> UprightGlyph(const Lexer& lexer, const std::vector<Op>& ops, const Matrix& ctm) {
  // The text matrix flips y: the page's own flip in the cm puts the glyph
  // upright when a > 0 and d < 0 and the cm does not turn it.
  const double scale = std::max(std::abs(ctm.a), std::abs(ctm.d));
  if (!(ctm.a > 0 && ctm.d < 0) || std::abs(ctm.b) > scale * 1e-6 || std::abs(ctm.c) > scale * 1e-6) {
    return std::nullopt;
  }
  if (ops.size() != 6 || !Is(ops[1].name, "Tf") || !Is(ops[2].name, "Tm") || !Is(ops[3].name, "Td") ||
      !Is(ops[4].name, "Tj") || !Is(ops[5].name, "ET")) {
    return std::nullopt;
  }
  const Op& tf = ops[1];
  if (tf.operands.size() != 2 || tf.operands[0].kind != TokenKind::Name) return std::nullopt;
  const std::optional<std::array<double, 1>> size = Numbers<1>(lexer, {tf.operands[1]});
  const std::optional<std::array<double, 6>> tm = Numbers<6>(lexer, ops[2].operands);
  const std::optional<std::array<double, 2>> td = Numbers<2>(lexer, ops[3].operands);
  if (!size || (*size)[0] <= 0 || !tm || *tm != std::array<double, 6>{1, 0, 0, -1, 0, 0} || !td) return std::nullopt;
  const double em = (*size)[0];
  const Op& tj = ops[4];
  if (tj.operands.size() != 1 || tj.operands[0].kind != TokenKind::HexString) return std::nullopt;
  const QByteArrayView hex = lexer.Text(tj.operands[0]);
  bool ok = false;
  const int cid = hex.size() == 6 ? hex.sliced(1, 4).toByteArray().toInt(&ok, 16) : -1;
  if (!ok) return std::nullopt;
  Glyph glyph;
  glyph.font = lexer.Text(tf.operands[0]).toByteArray();
  glyph.cid = cid;
  glyph.fontName = tf.operands[0].span;
  glyph.move = {ops[3].operands[0].span.begin, ops[3].operands[1].span.end};
  // Painted at the text position less the position vector (in text space,
  // where the move was): v = -move, in thousandths of the font size.
  const double vx = -(*td)[0] * 1000 / em;
  const double vy = -(*td)[1] * 1000 / em;
  // A glyph moved further than a few ems is no glyph of a column cell.
  if (!(std::abs(vx) < 1e5 && std::abs(vy) < 1e5)) return std::nullopt;
  glyph.vx = FormatNumber(vx);
  glyph.vy = FormatNumber(vy);
  return glyph;
}

// The upright glyphs of a content stream; nothing when the stream holds
// anything this reading cannot follow (inline images, unbalanced q/Q).
std::optional<std::vector<Glyph>> GlyphsOf(QByteArrayView content) {
  Lexer lexer(content);
  std::vector<Glyph> glyphs;
  std::vector<Matrix> saved;
  Matrix ctm;
  std::vector<Token> operands;
  std::vector<Op> text;  // the operators of the open text object
  bool inText = false;
  for (;;) {
    const Token token = lexer.Next();
    if (token.kind == TokenKind::End) break;
    if (token.kind == TokenKind::Error) return std::nullopt;
    const QByteArrayView word = lexer.Text(token);
    if (token.kind != TokenKind::Keyword || Is(word, "true") || Is(word, "false") || Is(word, "null")) {
      operands.push_back(token);
      continue;
    }
    if (Is(word, "BI") || Is(word, "ID")) return std::nullopt;
    if (Is(word, "q")) {
      saved.push_back(ctm);
    } else if (Is(word, "Q")) {
      if (saved.empty()) return std::nullopt;
      ctm = saved.back();
      saved.pop_back();
    } else if (Is(word, "cm")) {
      const std::optional<std::array<double, 6>> m = Numbers<6>(lexer, operands);
      if (!m) return std::nullopt;
      ctm = Matrix{(*m)[0], (*m)[1], (*m)[2], (*m)[3], (*m)[4], (*m)[5]}.Then(ctm);
    } else if (Is(word, "BT")) {
      inText = true;
      text.clear();
    }
    // A text object of more than the six operators of one glyph is none of
    // those rewritten: its operators are no longer kept.
    if (inText && text.size() <= 6) text.push_back(Op{word, operands});
    operands.clear();
    if (Is(word, "ET")) {
      if (!inText) return std::nullopt;
      inText = false;
      if (std::optional<Glyph> glyph = UprightGlyph(lexer, text, ctm)) glyphs.push_back(std::move(*glyph));
    }
  }
  if (inText) return std::nullopt;
  return glyphs;
}

struct PdfPage {
  int contents = 0;
  int resources = 0;
  std::map<QByteArray, int> fonts;  // resource name (with slash) -> font object
  std::vector<Glyph> glyphs;
  QByteArray content;               // decoded
};

std::optional<PdfPage> ReadPage(const PdfFile& file, const Dict& dict, QByteArrayView value) {
  PdfPage page;
  const DictEntry* contents = dict.Find("Contents");
  const DictEntry* resources = dict.Find("Resources");
  if (!contents || !resources) return std::nullopt;
  const std::optional<int> c = ReferenceOf(Slice(value, contents->value));
  const std::optional<int> r = ReferenceOf(Slice(value, resources->value));
  if (!c || !r) return std::nullopt;
  page.contents = *c;
  page.resources = *r;
  const QByteArrayView resourceText = file.Value(*r);
  const std::optional<Dict> resourceDict = DictAt(resourceText, 0);
  if (!resourceDict) return std::nullopt;
  if (const DictEntry* fonts = resourceDict->Find("Font")) {
    const std::optional<Dict> fontDict = DictAt(resourceText, fonts->value.begin);
    if (!fontDict) return std::nullopt;
    for (const DictEntry& entry : fontDict->entries) {
      const std::optional<int> font = ReferenceOf(Slice(resourceText, entry.value));
      if (!font) return std::nullopt;
      page.fonts['/' + entry.key] = *font;
    }
  }
  const QByteArrayView streamValue = file.Value(*c);
  const std::optional<Dict> streamDict = DictAt(streamValue, 0);
  const std::optional<QByteArrayView> data = file.StreamData(*c);
  if (!streamDict || !data) return std::nullopt;
  for (const DictEntry& entry : streamDict->entries) {
    if (entry.key == "Filter" && Slice(streamValue, entry.value) != "/FlateDecode") return std::nullopt;
    if (entry.key != "Filter" && entry.key != "Length") return std::nullopt;
  }
  if (streamDict->Find("Filter")) {
    std::optional<QByteArray> decoded = Inflate(*data);
    if (!decoded) return std::nullopt;
    page.content = std::move(*decoded);
  } else {
    page.content = data->toByteArray();
  }
  std::optional<std::vector<Glyph>> glyphs = GlyphsOf(page.content);
  if (!glyphs) return std::nullopt;
  page.glyphs = std::move(*glyphs);
  return page;
}

// A Type0 font with Identity-H encoding and one CIDFont: its descendant,
// which gets a vertical copy. Nothing for any other font.
std::optional<int> DescendantOf(const PdfFile& file, int font) {
  const QByteArrayView value = file.Value(font);
  const std::optional<Dict> dict = DictAt(value, 0);
  if (!dict) return std::nullopt;
  const DictEntry* subtype = dict->Find("Subtype");
  const DictEntry* encoding = dict->Find("Encoding");
  const DictEntry* descendants = dict->Find("DescendantFonts");
  if (!subtype || Slice(value, subtype->value) != "/Type0" || !encoding ||
      Slice(value, encoding->value) != "/Identity-H" || !descendants) {
    return std::nullopt;
  }
  const QByteArrayView array = Slice(value, descendants->value);
  if (!array.startsWith("[") || !array.endsWith("]")) return std::nullopt;
  const std::optional<int> descendant = ReferenceOf(array.sliced(1, array.size() - 2));
  if (!descendant) return std::nullopt;
  const QByteArrayView cidFont = file.Value(*descendant);
  const std::optional<Dict> cidDict = DictAt(cidFont, 0);
  if (!cidDict || cidDict->Find("W2") || !cidDict->Find("Subtype") ||
      !Slice(cidFont, cidDict->Find("Subtype")->value).startsWith("/CIDFontType")) {
    return std::nullopt;
  }
  return descendant;
}

// The text with spans replaced (spans that do not overlap, in any order).
QByteArray Replaced(QByteArrayView text, std::vector<std::pair<Span, QByteArray>> edits) {
  std::sort(edits.begin(), edits.end(), [](const auto& x, const auto& y) { return x.first.begin < y.first.begin; });
  QByteArray out;
  qsizetype at = 0;
  for (const auto& [span, replacement] : edits) {
    out += text.sliced(at, span.begin - at).toByteArray() + replacement;
    at = span.end;
  }
  out += text.sliced(at).toByteArray();
  return out;
}

using VectorKey = std::pair<QByteArray, QByteArray>;

}  // namespace

bool RewriteVerticalText(QByteArray& pdf) {
  std::optional<PdfFile> file = PdfFile::Read(pdf);
  if (!file) return false;
  std::vector<PdfPage> pages;
  for (const int number : file->Numbers()) {
    const QByteArrayView value = file->Value(number);
    const std::optional<Dict> dict = DictAt(value, 0);
    const DictEntry* type = dict ? dict->Find("Type") : nullptr;
    if (!type || Slice(value, type->value) != "/Page") continue;
    std::optional<PdfPage> page = ReadPage(*file, *dict, value);
    if (!page) return false;
    pages.push_back(std::move(*page));
  }

  // Per font and CID, the position vector drawn most often: the vertical
  // copy can hold one; a CID drawn with another offset stays horizontal.
  std::map<int, std::optional<int>> descendants;  // font -> descendant, when it can have a copy
  std::map<std::pair<int, int>, std::map<VectorKey, int>> drawn;
  for (const PdfPage& page : pages) {
    for (const Glyph& glyph : page.glyphs) {
      const auto font = page.fonts.find(glyph.font);
      if (font == page.fonts.end()) return false;
      auto [known, added] = descendants.try_emplace(font->second);
      if (added) known->second = DescendantOf(*file, font->second);
      if (known->second) ++drawn[{font->second, glyph.cid}][{glyph.vx, glyph.vy}];
    }
  }
  if (drawn.empty()) return false;
  std::map<std::pair<int, int>, VectorKey> chosen;
  for (const auto& [key, counts] : drawn) {
    chosen[key] = std::max_element(counts.begin(), counts.end(), [](const auto& x, const auto& y) {
                    return x.second < y.second;
                  })->first;
  }

  // The vertical copies: a CIDFont with the position vectors, a Type0 font
  // with Identity-V over it.
  std::map<int, int> copies;  // font -> its vertical copy
  for (const auto& [font, descendant] : descendants) {
    if (!descendant) continue;
    // Consecutive CIDs in one array, "cfirst [w1y vx vy w1y vx vy ...]":
    // Ghostscript reads no position vectors given for a range "cfirst clast
    // w1y vx vy".
    QByteArray w2 = "/W2 [";
    int next = -1;
    for (const auto& [key, vector] : chosen) {
      if (key.first != font) continue;
      if (key.second != next) w2 += (next < 0 ? "\n" : "]\n") + QByteArray::number(key.second) + " [";
      w2 += "-1000 " + vector.first + ' ' + vector.second + ' ';
      next = key.second + 1;
    }
    if (next >= 0) w2 += ']';
    w2 += "\n]\n";
    QByteArray cidFont = file->Value(*descendant).toByteArray();
    cidFont.insert(cidFont.lastIndexOf(">>"), w2);
    const int cidCopy = file->Add(cidFont);
    const QByteArray fontValue = file->Value(font).toByteArray();
    const std::optional<Dict> dict = DictAt(fontValue, 0);
    copies[font] = file->Add(Replaced(fontValue, {{dict->Find("Encoding")->value, "/Identity-V"},
                                                  {dict->Find("DescendantFonts")->value,
                                                   '[' + QByteArray::number(cidCopy) + " 0 R]"}}));
  }

  // Each page's glyphs onto the copies, and the copies into its resources.
  std::map<int, std::set<std::pair<QByteArray, int>>> resourceFonts;  // resources -> names, fonts
  for (const PdfPage& page : pages) {
    std::vector<std::pair<Span, QByteArray>> edits;
    for (const Glyph& glyph : page.glyphs) {
      const int font = page.fonts.at(glyph.font);
      const auto vector = chosen.find({font, glyph.cid});
      if (vector == chosen.end() || vector->second != VectorKey(glyph.vx, glyph.vy)) continue;
      const QByteArray name = glyph.font + 'V';
      if (page.fonts.count(name)) return false;
      edits.emplace_back(glyph.fontName, name);
      edits.emplace_back(glyph.move, QByteArrayLiteral("0 0"));
      resourceFonts[page.resources].emplace(name, copies.at(font));
    }
    if (edits.empty()) continue;
    const QByteArray content = Replaced(page.content, std::move(edits));
    QByteArray value = file->Value(page.contents).toByteArray();
    const std::optional<Dict> streamDict = DictAt(value, 0);
    const bool flate = streamDict->Find("Filter") != nullptr;
    const QByteArray data = flate ? Deflate(content) : content;
    const Span lengthSpan = streamDict->Find("Length")->value;
    if (const std::optional<int> lengthObject = ReferenceOf(Slice(value, lengthSpan))) {
      file->Set(*lengthObject, QByteArray::number(data.size()));
    } else {
      value = Replaced(value, {{lengthSpan, QByteArray::number(data.size())}});
    }
    file->Set(page.contents, value, data);
  }
  for (const auto& [resources, fonts] : resourceFonts) {
    const QByteArray value = file->Value(resources).toByteArray();
    const Span fontDict = DictAt(value, DictAt(value, 0)->Find("Font")->value.begin)->span;
    QByteArray entries;
    for (const auto& [name, font] : fonts) entries += '\n' + name + ' ' + QByteArray::number(font) + " 0 R";
    file->Set(resources, Replaced(value, {{Span{fontDict.begin + 2, fontDict.begin + 2}, entries}}));
  }
  pdf = file->Write();
  return true;
}

bool RewriteVerticalTextOfFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QByteArray bytes = file.readAll();
  file.close();
  if (!RewriteVerticalText(bytes)) return true;
  // Qt's file stays whole until the rewritten one is.
  return ReplaceWholeFile(path, bytes);
}

bool HoldsColumns(const std::vector<Page>& pages) {
  for (const Page& page : pages) {
    for (const DrawOp& op : page.ops) {
      if (const auto* text = std::get_if<TextOp>(&op); text && text->vertical) return true;
    }
  }
  return false;
}

}  // namespace qv
