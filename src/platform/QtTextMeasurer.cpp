/*
 * Measures Shift-JIS text by adding up advances kept per font and character, and has Qt shape the
 * whole text when a character cannot be placed by itself. RecordFor supplies the cached font,
 * metrics and advance table that the measuring methods share. Inside, lengths are in pixels at
 * kFontLayoutScale or in 1/64 of such a pixel; they are divided back to page units on return,
 * except in PlacedGlyphs and MetricsAtLayoutScale, which stay at the layout scale.
 */
#include "QtTextMeasurer.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "Cp932Codec.h"
#include "SingleLineLayout.h"
#include "Fonts.h"
#include "GlyphAdvanceTable.h"
#include "text/Sjis.h"

namespace qv {
namespace {

// Pixel size at which a face's cell-to-em ratio is taken.
constexpr int kRatioProbe = 1000;

QString FaceOf(const FontSpec& font) { return FromSjis(font.name); }

// An empty face name gives the application's default font. Kerning is off so that an advance does
// not depend on the neighbouring character, and hinting is off so that it grows in proportion to
// the size. The size is at least 1, as Qt rejects a pixel size of zero or less.
QFont BaseFont(const QString& face, const FontSpec& font, int pixelSize) {
  QFont f = face.isEmpty() ? QFont() : JapaneseFont(face, 1);
  f.setPixelSize(pixelSize < 1 ? 1 : pixelSize);
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferOutline));
  return f;
}

// (ascent + descent) / em for a face and style, cached per face.
double CellRatio(const QString& face, const FontSpec& font) {
  static QHash<QString, double> ratios;
  const QString key = face + QLatin1Char('|') + QString::number(font.bold) +
                      QString::number(font.italic);
  auto it = ratios.constFind(key);
  if (it != ratios.constEnd()) return *it;
  const QFontMetricsF fm(BaseFont(face, font, kRatioProbe));
  double ratio = (fm.ascent() + fm.descent()) / kRatioProbe;
  // Written as a negation so that NaN is caught as well as zero and negative values; EmHeightOf
  // divides by this ratio.
  if (!(ratio > 0.0)) ratio = 1.0;
  ratios.insert(key, ratio);
  return ratio;
}

// Fonts that measure alike: the colour plays no part.
bool SameMeasure(const FontSpec& a, const FontSpec& b) {
  return a.height == b.height && a.bold == b.bold && a.italic == b.italic && a.name == b.name;
}

// Qt's layout sums advances in 1/64 pixel; a width is read off as it does.
double LayoutUnitsToPage(std::int64_t units64) {
  // For example, 5120 units are 80 pixels at the layout scale, which is 10 page units.
  return static_cast<double>(units64) / 64.0 / kFontLayoutScale;
}

}  // namespace

// What is kept for each distinct font. Members are initialised in the order of their declaration,
// so font must stay ahead of metrics and table, which are built from it.
struct QtTextMeasurer::FontRecord {
  explicit FontRecord(const FontSpec& wanted)
      : key(wanted), font(QtFontFor(wanted, kFontLayoutScale)), metrics(font), table(font) {}
  FontSpec key;
  QFont font;
  QFontMetricsF metrics;
  GlyphAdvanceTable table;
};

double EmHeightOf(const FontSpec& font) {
  if (font.height < 0) return -static_cast<double>(font.height);
  if (font.height == 0) return 0.0;
  // A positive height covers ascent plus descent: with a cell ratio of 1.2, height 120 gives an em
  // of 100, the same as height -100.
  return font.height / CellRatio(FaceOf(font), font);
}

QFont QtFontFor(const FontSpec& font, int scale) {
  const double px = EmHeightOf(font) * scale;
  // Capped before rounding, so that a huge height cannot overflow the int. An ordinary height of
  // -35 at scale 8 gives 280 pixels.
  const int pixel = px >= 1e7 ? 10000000 : static_cast<int>(std::lround(px));
  return BaseFont(FaceOf(font), font, pixel);
}

QtTextMeasurer::QtTextMeasurer() { InstallFontSubstitutions(); }

QtTextMeasurer::~QtTextMeasurer() = default;

// Looks at the last font used, then through the list, and adds a record if none matches. Records
// are held by pointer and not removed while the measurer lives, so last_ and the references handed
// out stay valid when fonts_ grows.
QtTextMeasurer::FontRecord& QtTextMeasurer::RecordFor(const FontSpec& font) const {
  if (last_ != nullptr && SameMeasure(last_->key, font)) return *last_;
  for (const std::unique_ptr<FontRecord>& record : fonts_) {
    if (SameMeasure(record->key, font)) {
      last_ = record.get();
      return *last_;
    }
  }
  fonts_.push_back(std::make_unique<FontRecord>(font));
  last_ = fonts_.back().get();
  return *last_;
}

const QFontMetricsF& QtTextMeasurer::MetricsAtLayoutScale(const FontSpec& font) const {
  return RecordFor(font).metrics;
}

// Adds up in whole 1/64 pixels, so the last prefix equals the total exactly. On false, total is
// untouched but prefixes may already hold some entries, which the caller must discard.
bool QtTextMeasurer::SumAdvances(std::string_view textSjis, GlyphAdvanceTable& table,
                                 std::vector<std::int64_t>* prefixes, std::int64_t* total) {
  std::int64_t sum = 0;
  for (std::size_t pos = 0; pos < textSjis.size();) {
    const std::size_t len = CharLength(textSjis, pos);
    const GlyphAdvanceTable::Glyph& g = table.Of(textSjis.substr(pos, len));
    if (!g.placed) return false;
    sum += g.advance;
    if (prefixes) prefixes->push_back(sum);
    pos += len;
  }
  *total = sum;
  return true;
}

double QtTextMeasurer::WidthOf(const QString& text, const FontSpec& font) const {
  if (text.isEmpty() || font.height == 0) return 0.0;
  return MetricsAtLayoutScale(font).horizontalAdvance(text) / kFontLayoutScale;
}

double QtTextMeasurer::Width(std::string_view textSjis, const FontSpec& font) const {
  // Height 0 has to be caught here, because BaseFont would raise it to a 1 pixel font with a width
  // above zero.
  if (textSjis.empty() || font.height == 0) return 0.0;
  std::int64_t total = 0;
  if (SumAdvances(textSjis, RecordFor(font).table, nullptr, &total)) return LayoutUnitsToPage(total);
  return WidthOf(FromSjis(textSjis), font);
}

// Gives one entry per character, not per byte: a one-byte letter followed by a two-byte kanji
// yields two widths. Partial sums from a failed SumAdvances are dropped and the text is shaped
// instead.
std::vector<double> QtTextMeasurer::PrefixWidths(std::string_view textSjis, const FontSpec& font) const {
  if (font.height != 0) {
    std::vector<std::int64_t> sums;
    sums.reserve(textSjis.size());
    std::int64_t total = 0;
    if (SumAdvances(textSjis, RecordFor(font).table, &sums, &total)) {
      std::vector<double> widths;
      widths.reserve(sums.size());
      for (std::int64_t s : sums) widths.push_back(LayoutUnitsToPage(s));
      return widths;
    }
  }
  // A font without height still gets one zero per character, so the result can be indexed like any
  // other.
  if (font.height == 0) {
    std::vector<double> zeros;
    for (std::size_t pos = 0; pos < textSjis.size(); pos += CharLength(textSjis, pos)) zeros.push_back(0.0);
    return zeros;
  }
  return ShapedPrefixWidths(textSjis, font);
}

// The ends are counted in UTF-16 units of the decoded text, the positions cursorToX works with,
// while the result keeps one entry per Shift-JIS character.
std::vector<double> ShapedPrefixWidths(std::string_view textSjis, const FontSpec& font) {
  // Each character is decoded on its own, so that where it ends in the decoded
  // text is known even in a damaged text.
  QString text;
  std::vector<int> endsAt;
  for (std::size_t pos = 0; pos < textSjis.size();) {
    const std::size_t len = CharLength(textSjis, pos);
    text += FromSjis(textSjis.substr(pos, len));
    endsAt.push_back(static_cast<int>(text.size()));
    pos += len;
  }
  // One layout of the whole text, on one line, read off at every character's
  // end: the same shaping as Width, done once.
  QTextLayout layout(text, QtFontFor(font, kFontLayoutScale));
  const QTextLine line = LayOutOneLine(layout);
  std::vector<double> widths;
  widths.reserve(endsAt.size());
  for (int end : endsAt) widths.push_back(line.cursorToX(end) / kFontLayoutScale);
  return widths;
}

// All or nothing: a single character that cannot be placed alone gives nullopt, never a run of
// only part of the text.
std::optional<QGlyphRun> QtTextMeasurer::PlacedGlyphs(std::string_view textSjis,
                                                      const FontSpec& font) const {
  if (textSjis.empty() || font.height == 0) return std::nullopt;
  FontRecord& record = RecordFor(font);
  QList<quint32> indexes;
  QList<QPointF> positions;
  indexes.reserve(static_cast<qsizetype>(textSjis.size()));
  positions.reserve(static_cast<qsizetype>(textSjis.size()));
  const qreal baseline = record.metrics.ascent();
  std::int64_t x = 0;
  for (std::size_t pos = 0; pos < textSjis.size();) {
    const std::size_t len = CharLength(textSjis, pos);
    const GlyphAdvanceTable::Glyph& g = record.table.Of(textSjis.substr(pos, len));
    if (!g.placed) return std::nullopt;
    indexes.push_back(g.index);
    // Each glyph is placed at the sum of the advances before it. Two characters of 5120 units each
    // stand at x = 0 and x = 80.
    positions.push_back(QPointF(static_cast<double>(x) / 64.0, baseline));
    x += g.advance;
    pos += len;
  }
  QGlyphRun run;
  // Glyph indexes mean something only within one font, so the raw font comes from the same table
  // as the indexes.
  run.setRawFont(record.table.RawFont());
  run.setGlyphIndexes(indexes);
  run.setPositions(positions);
  return run;
}

double QtTextMeasurer::Ascent(const FontSpec& font) const {
  return MetricsAtLayoutScale(font).ascent() / kFontLayoutScale;
}

// For a positive font height this comes back to about that height: 120 with ratio 1.2 is laid out
// at 800 pixels, whose cell of 960 divided by 8 is 120.
double QtTextMeasurer::CellHeight(const FontSpec& font) const {
  const QFontMetricsF& fm = MetricsAtLayoutScale(font);
  return (fm.ascent() + fm.descent()) / kFontLayoutScale;
}

// With an em of 100 and an ascent of 95 the em box starts 95 - 88 = 7 units below the top of the
// cell. An ascent under 88 would give a negative offset and is held at 0.
double QtTextMeasurer::EmBoxTop(const FontSpec& font) const {
  constexpr double kEmAboveBaseline = 0.88;
  return std::max(0.0, Ascent(font) - kEmAboveBaseline * EmHeightOf(font));
}

}  // namespace qv
