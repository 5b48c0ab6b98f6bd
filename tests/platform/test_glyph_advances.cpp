// Rows measured and drawn from per-character advances: for the fonts the
// program ships every character of code page 932 lands exactly where shaping
// the whole text puts it; a face or a text that shapes by context is shaped.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <string>
#include <vector>

#include "ContextualGlyphs.h"
#include "Cp932Codec.h"
#include "PageRenderer.h"
#include "QtTextMeasurer.h"
#include "text/Sjis.h"

namespace qv {
namespace {

FontSpec Font(const char* utf8Name, int height) {
  FontSpec f;
  f.name = ToSjis(QString::fromUtf8(utf8Name));
  f.height = height;
  return f;
}

// Every character of code page 932 that decodes.
std::vector<std::string> EveryCharacter() {
  std::vector<std::string> chars;
  for (int b = 0x20; b <= 0x7E; ++b) chars.push_back(std::string(1, static_cast<char>(b)));
  for (int b = 0xA1; b <= 0xDF; ++b) chars.push_back(std::string(1, static_cast<char>(b)));
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (!IsTrailByte(static_cast<unsigned char>(trail))) continue;
      const std::string c{static_cast<char>(lead), static_cast<char>(trail)};
      if (Cp932Codec::Instance().Decode(c).ok()) chars.push_back(c);
    }
  }
  return chars;
}

// The characters in runs of about 150, with blanks and Latin letters between
// the double-byte ones so that every kind of pair meets.
std::vector<std::string> InRuns(const std::vector<std::string>& chars) {
  std::vector<std::string> runs(1);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    runs.back() += chars[i];
    if (i % 7 == 3) runs.back() += " ";
    if (i % 11 == 5) runs.back() += "Wa";
    if (runs.back().size() > 300) runs.emplace_back();
  }
  return runs;
}

bool IsPrivateUse(const std::string& c) {
  const QString u = FromSjis(c);
  return u.size() == 1 && u[0].unicode() >= 0xE000 && u[0].unicode() <= 0xF8FF;
}

TEST(GlyphAdvances, ShippedFontsMeasureEveryCharacterAsShapingDoes) {
  const std::vector<std::string> chars = EveryCharacter();
  const std::vector<std::string> runs = InRuns(chars);
  for (const FontSpec& font : {Font("ＭＳ 明朝", -39), Font("ＭＳ ゴシック", -39),
                               Font("ＭＳ ゴシック", 30), Font("ＭＳ Ｐゴシック", -42),
                               Font("ＭＳ Ｐ明朝", -35)}) {
    const QString face = QFontInfo(QtFontFor(font)).family();
    if (!face.startsWith(QStringLiteral("IPA"))) {
      GTEST_SKIP() << "the IPA fonts are not installed (" << face.toStdString() << ")";
    }
    QtTextMeasurer measurer;
    for (const std::string& run : runs) {
      const std::vector<double> expected = ShapedPrefixWidths(run, font);
      const std::vector<double> measured = measurer.PrefixWidths(run, font);
      ASSERT_EQ(measured.size(), expected.size());
      for (std::size_t i = 0; i < measured.size(); ++i) {
        ASSERT_EQ(measured[i], expected[i])
            << face.toStdString() << ", character " << i << " of: " << FromSjis(run).toStdString();
      }
      EXPECT_EQ(measurer.Width(run, font), expected.back());
    }
    // The shipped faces have no lookup that acts across characters and hold
    // nearly every character themselves, so nearly every character is placed
    // from the table; the few they lack (and the user-defined area, which
    // other faces draw) are shaped.
    std::size_t standard = 0, placed = 0;
    for (const std::string& c : chars) {
      if (IsPrivateUse(c)) continue;
      ++standard;
      if (measurer.PlacedGlyphs(c, font)) ++placed;
    }
    EXPECT_GE(placed * 100, standard * 99) << face.toStdString() << ": " << placed << " of " << standard;
  }
}

TEST(GlyphAdvances, PlacedGlyphsStandAtTheSumsOfTheAdvancesOnTheBaseline) {
  QtTextMeasurer measurer;
  const FontSpec font = Font("ＭＳ 明朝", -39);
  const std::string text = ToSjis(QStringLiteral("水は water を、めぐる。"));
  const std::optional<QGlyphRun> run = measurer.PlacedGlyphs(text, font);
  ASSERT_TRUE(run.has_value());
  const std::vector<double> prefixes = measurer.PrefixWidths(text, font);
  const QList<QPointF> positions = run->positions();
  ASSERT_EQ(static_cast<std::size_t>(positions.size()), prefixes.size());
  const double ascent = measurer.MetricsAtLayoutScale(font).ascent();
  for (qsizetype i = 0; i < positions.size(); ++i) {
    const double start = i == 0 ? 0.0 : prefixes[static_cast<std::size_t>(i - 1)];
    EXPECT_DOUBLE_EQ(positions[i].x() / kFontLayoutScale, start) << i;
    EXPECT_DOUBLE_EQ(positions[i].y(), ascent);
  }
  EXPECT_EQ(run->glyphIndexes(), run->rawFont().glyphIndexesForString(FromSjis(text)));
}

TEST(GlyphAdvances, TextsThatNeedShapingAreShaped) {
  QtTextMeasurer measurer;
  const FontSpec mincho = Font("ＭＳ 明朝", -39);
  // A tab takes its width from its place in the line; bytes that are no
  // character decode differently alone and in a row; a half-width sound mark
  // joins the kana before it into one grapheme.
  for (const std::string& text : {std::string("a\tb c"), std::string("ab\x81"),
                                  std::string("x\x85\x40y"), std::string("\xcc\xdf\xdb\xbc\xde\xaa")}) {
    EXPECT_FALSE(measurer.PlacedGlyphs(text, mincho).has_value());
    EXPECT_EQ(measurer.PrefixWidths(text, mincho), ShapedPrefixWidths(text, mincho));
  }

  // A face with ligatures and mark positioning: shaped as a whole.
  const FontSpec dejaVu = Font("DejaVu Sans", -39);
  if (QFontInfo(QtFontFor(dejaVu)).family() != QStringLiteral("DejaVu Sans")) {
    GTEST_SKIP() << "DejaVu Sans is not installed";
  }
  const std::string latin = "office fluffy AVA";
  EXPECT_FALSE(measurer.PlacedGlyphs(latin, dejaVu).has_value());
  EXPECT_EQ(measurer.PrefixWidths(latin, dejaVu), ShapedPrefixWidths(latin, dejaVu));
}

TEST(GlyphAdvances, ShapedAndPlacedTextsDrawTheSameInk) {
  // The same text drawn from the table and, with a tab that forces shaping
  // at its end, through the shaping path: the ink of the common part matches.
  QtTextMeasurer measurer;
  PageRenderer renderer(measurer);
  const FontSpec font = Font("ＭＳ 明朝", -39);
  auto draw = [&](const std::string& text) {
    QImage img(1200, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    PageRenderer::SetPageUnits(p, 1.0);
    TextOp op;
    op.x = 10;
    op.y = 10;
    op.text = text;
    op.font = font;
    renderer.DrawTextOp(p, op);
    p.end();
    return img;
  };
  const std::string text = ToSjis(QStringLiteral("吾輩は猫である。Name 12"));
  ASSERT_TRUE(measurer.PlacedGlyphs(text, font).has_value());
  const QImage placed = draw(text);
  const QImage shaped = draw(text + "\t");
  int inked = 0, differing = 0;
  for (int y = 0; y < placed.height(); ++y) {
    for (int x = 0; x < placed.width(); ++x) {
      const bool a = qGray(placed.pixel(x, y)) < 128;
      const bool b = qGray(shaped.pixel(x, y)) < 128;
      inked += a;
      differing += a != b;
    }
  }
  EXPECT_GT(inked, 200);
  EXPECT_EQ(differing, 0);
}

// ---------------------------------------------------------------- OpenType tables

// Big-endian table bytes.
struct Bytes {
  QByteArray data;
  Bytes& U16(int v) {
    data.append(static_cast<char>((v >> 8) & 0xFF));
    data.append(static_cast<char>(v & 0xFF));
    return *this;
  }
  Bytes& Tag(const char* t) {
    data.append(t, 4);
    return *this;
  }
};

// A GSUB or GPOS table with one feature that uses one lookup of one subtable.
QByteArray LayoutTable(const char* featureTag, int lookupType, const QByteArray& subtable) {
  // Header (10 bytes), then the feature list, then the lookup list.
  const int featureList = 10;
  const int featureListSize = 2 + 6 + 6;  // count, record, feature table (params, count, index)
  const int lookupList = featureList + featureListSize;
  Bytes b;
  b.U16(1).U16(0).U16(0).U16(featureList).U16(lookupList);
  b.U16(1).Tag(featureTag).U16(8);    // one record; the feature follows it
  b.U16(0).U16(1).U16(0);             // no params, one lookup: index 0
  b.U16(1).U16(4);                    // lookup list: one lookup at offset 4
  b.U16(lookupType).U16(0).U16(1).U16(8);  // the lookup, its subtable at offset 8
  b.data.append(subtable);
  return b.data;
}

// A ligature subtable: first glyph 10 with the components 20 and 21 gives 99.
QByteArray LigatureSubtable() {
  Bytes b;
  b.U16(1).U16(8).U16(1).U16(14);      // format, coverage at 8, one set at 14
  b.U16(1).U16(1).U16(10);             // coverage: glyph 10
  b.U16(1).U16(4);                     // set: one ligature at 4
  b.U16(99).U16(3).U16(20).U16(21);    // ligature 99 of 3 components
  return b.data;
}

TEST(ContextualGlyphs, FoundFromTheDefaultFeaturesOfTheFace) {
  const QByteArray none;
  {
    const ContextualGlyphs c = FindContextualGlyphs(LayoutTable("liga", 4, LigatureSubtable()), none, none);
    EXPECT_FALSE(c.wholeFace);
    EXPECT_TRUE(c.Contains(20));
    EXPECT_TRUE(c.Contains(21));
    EXPECT_FALSE(c.Contains(10));  // the first glyph alone changes nothing
  }
  // Features that horizontal shaping does not apply: nothing.
  EXPECT_TRUE(FindContextualGlyphs(LayoutTable("vert", 4, LigatureSubtable()), none, none).glyphs.empty());
  EXPECT_FALSE(FindContextualGlyphs(LayoutTable("dlig", 6, {}), none, none).wholeFace);
  // Single substitutions act on one glyph: nothing.
  EXPECT_FALSE(FindContextualGlyphs(LayoutTable("locl", 1, {}), none, none).wholeFace);
  // Contextual substitutions, mark positioning and AAT tables: the whole face.
  EXPECT_TRUE(FindContextualGlyphs(LayoutTable("calt", 6, {}), none, none).wholeFace);
  EXPECT_TRUE(FindContextualGlyphs(none, LayoutTable("mark", 4, {}), none).wholeFace);
  EXPECT_TRUE(FindContextualGlyphs(none, none, QByteArrayLiteral("morx")).wholeFace);
  // Kerning is off when pages are laid out.
  EXPECT_FALSE(FindContextualGlyphs(none, LayoutTable("kern", 2, {}), none).wholeFace);
  // A table cut short cannot be trusted.
  const QByteArray cut = LayoutTable("liga", 4, LigatureSubtable()).left(30);
  EXPECT_TRUE(FindContextualGlyphs(cut, none, none).wholeFace);
  EXPECT_FALSE(FindContextualGlyphs(none, none, none).wholeFace);
}

}  // namespace
}  // namespace qv
