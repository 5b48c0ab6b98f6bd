// The HarfBuzz shaper (built where the build links HarfBuzz: Linux, and
// Windows with scripts/windows-harfbuzz.sh): the glyphs of the font's own
// vertical forms (its `vert` feature), where they stand in the cell, and the
// character's own glyph where the font has no vertical form.
#include <gtest/gtest.h>

#include <QPainterPath>
#include <QString>
#include <algorithm>
#include <cmath>
#include <vector>

#include "Cp932Codec.h"
#include "QtTextMeasurer.h"
#include "VerticalShaper.h"

namespace qv {
namespace {

QRawFont Mincho() {
  FontSpec f;
  f.name = ToSjis(QStringLiteral("ＭＳ 明朝"));
  f.height = -100;
  return QRawFont::fromFont(QtFontFor(f, 1));
}

quint32 GlyphOf(const QRawFont& raw, char32_t character) {
  return raw.glyphIndexesForString(QString::fromUcs4(&character, 1)).value(0);
}

// The points of an outline, moved so that the centre of their box is the origin.
std::vector<QPointF> CentredPoints(const QPainterPath& path) {
  const QPointF centre = path.boundingRect().center();
  std::vector<QPointF> points;
  for (int i = 0; i < path.elementCount(); ++i) points.push_back(QPointF(path.elementAt(i)) - centre);
  return points;
}

bool Near(const QPointF& p, const std::vector<QPointF>& points, double tolerance) {
  return std::any_of(points.begin(), points.end(), [&](const QPointF& q) {
    return std::abs(p.x() - q.x()) <= tolerance && std::abs(p.y() - q.y()) <= tolerance;
  });
}

// Whether outline `to` is outline `from` turned a quarter clockwise (or not
// turned), wherever it stands: the same points once their boxes' centres
// meet, drawn from whichever point (a font may start a vertical form's
// contour elsewhere).
bool SameOutline(const QPainterPath& from, const QPainterPath& to, bool turned, double tolerance) {
  QTransform t;
  if (turned) t.rotate(90);
  const std::vector<QPointF> a = CentredPoints(t.map(from));
  const std::vector<QPointF> b = CentredPoints(to);
  if (a.empty() || a.size() != b.size()) return false;
  return std::all_of(a.begin(), a.end(), [&](const QPointF& p) { return Near(p, b, tolerance); }) &&
         std::all_of(b.begin(), b.end(), [&](const QPointF& p) { return Near(p, a, tolerance); });
}

// Vertical forms that the font draws as the character's glyph turned (the
// brackets) or moved (the full stops and small kana): another glyph, of the
// same outline.
TEST(HarfBuzzShaper, TakesTheFontsVerticalFormForAnotherGlyphOfTheOutlineTurnedOrMoved) {
  const QRawFont raw = Mincho();
  ASSERT_TRUE(raw.isValid());
  const VerticalShaper shaper(raw);
  const double tolerance = raw.pixelSize() * 0.02;
  struct Case {
    char32_t character;
    bool turned;
  };
  for (const Case& c : {Case{U'「', true}, Case{U'」', true}, Case{U'（', true}, Case{U'）', true},
                        Case{U'『', true}, Case{U'』', true}, Case{U'【', true}, Case{U'】', true},
                        Case{U'、', false}, Case{U'。', false}, Case{U'ぁ', false}, Case{U'っ', false},
                        Case{U'ャ', false}}) {
    SCOPED_TRACE(static_cast<int>(c.character));
    const VerticalShaper::Result r = shaper.Shape(c.character);
    EXPECT_TRUE(r.mapped);
    EXPECT_EQ(r.nominal, GlyphOf(raw, c.character));
    EXPECT_NE(r.glyph, r.nominal);
    EXPECT_TRUE(r.transform.isIdentity());
    EXPECT_TRUE(SameOutline(raw.pathForGlyph(r.nominal), raw.pathForGlyph(r.glyph), c.turned, tolerance));
  }
}

TEST(HarfBuzzShaper, KeepsTheGlyphOfACharacterWithoutAVerticalFormAndMapsNoneForAMissingOne) {
  const QRawFont raw = Mincho();
  const VerticalShaper shaper(raw);
  for (const char32_t c : {U'あ', U'漢', U'Ａ', U'１', U'①'}) {
    SCOPED_TRACE(static_cast<int>(c));
    const VerticalShaper::Result r = shaper.Shape(c);
    EXPECT_TRUE(r.mapped);
    EXPECT_NE(r.glyph, 0u);
    EXPECT_EQ(r.glyph, r.nominal);
    EXPECT_EQ(r.nominal, GlyphOf(raw, c));
  }
  const VerticalShaper::Result missing = shaper.Shape(U'\U0010FFFD');  // private use, in no font
  EXPECT_FALSE(missing.mapped);
  EXPECT_EQ(missing.nominal, 0u);
}

// Placed from its origin, the glyph stands in the cell below the cell's top
// centre: a full-width character in the em square about the centre line, the
// vertical 、 and 。 in its upper right quarter.
TEST(HarfBuzzShaper, PlacesTheGlyphInItsCellBelowTheTopCentre) {
  const QRawFont raw = Mincho();
  const VerticalShaper shaper(raw);
  const double em = raw.pixelSize();
  for (const char32_t c : {U'あ', U'漢', U'「', U'ー'}) {
    SCOPED_TRACE(static_cast<int>(c));
    const VerticalShaper::Result r = shaper.Shape(c);
    const QRectF box = raw.pathForGlyph(r.glyph).boundingRect().translated(r.origin);
    EXPECT_NEAR(box.center().x(), 0, em * 0.1);
    EXPECT_GT(box.top(), -em * 0.05);
    EXPECT_LT(box.bottom(), em * 1.05);
  }
  for (const char32_t c : {U'、', U'。'}) {
    SCOPED_TRACE(static_cast<int>(c));
    const VerticalShaper::Result r = shaper.Shape(c);
    const QRectF box = raw.pathForGlyph(r.glyph).boundingRect().translated(r.origin);
    EXPECT_GT(box.left(), 0);
    EXPECT_LT(box.bottom(), em * 0.5);
  }
}

}  // namespace
}  // namespace qv
