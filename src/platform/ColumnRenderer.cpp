#include "ColumnRenderer.h"

#include <QGlyphRun>
#include <QHash>
#include <map>
#include <memory>
#include <tuple>

#include "Cp932Codec.h"
#include "VerticalGlyphs.h"
#include "builder/ColumnText.h"

namespace qv {
namespace {

// The vertical forms of every font drawn so far (the window and the exports
// draw on the interface thread).
VerticalGlyphs& FormsFor(const FontSpec& font) {
  using Key = std::tuple<SjisString, int, bool, bool>;
  static std::map<Key, std::unique_ptr<VerticalGlyphs>> cache;
  std::unique_ptr<VerticalGlyphs>& forms = cache[Key(font.name, font.height, font.bold, font.italic)];
  if (!forms) forms = std::make_unique<VerticalGlyphs>(QRawFont::fromFont(QtFontFor(font, kFontLayoutScale)));
  return *forms;
}

// One glyph of a column, its origin at `at`. A glyph only moved into its
// cell is drawn from `anchor` with its offset from there as the glyph's
// position, so that a PDF writes the anchor as the place of the text and the
// offset beside the glyph (PdfVerticalText reads them apart); a turned one is
// drawn under its transform.
void DrawGlyph(QPainter& painter, const QRawFont& raw, quint32 glyph, QPointF at,
               const QTransform& transform, QPointF anchor) {
  QGlyphRun run;
  run.setRawFont(raw);
  run.setGlyphIndexes({glyph});
  painter.save();
  if (transform.type() <= QTransform::TxTranslate) {
    painter.translate(anchor);
    run.setPositions({at - anchor + QPointF(transform.dx(), transform.dy())});
  } else {
    run.setPositions({QPointF(0, 0)});
    painter.translate(at);
    painter.setTransform(transform, true);
  }
  painter.drawGlyphRun(QPointF(0, 0), run);
  painter.restore();
}

// The full-width bracket whose vertical form a half-width one takes; none
// for other characters.
char32_t FullWidthBracket(char32_t c) {
  if (c == U'(') return U'\uFF08';
  if (c == U')') return U'\uFF09';
  return 0;
}

}  // namespace

void ColumnRenderer::Draw(QPainter& painter, const TextOp& op) const {
  if (op.text.empty() || op.font.height == 0) return;
  const std::vector<ColumnUnit> units = LayOutColumn(op.text, measurer_, op.font);
  const double cell = ColumnCellLength(measurer_, op.font);
  // Laid out at kFontLayoutScale, as rows are, under a transform back to page units.
  constexpr double s = kFontLayoutScale;
  painter.save();
  painter.translate(op.x, op.y);
  if (!op.transparent) {
    const ColumnUnit& last = units.back();
    painter.fillRect(QRectF(0, 0, cell, last.offset + last.advance), Qt::white);
  }
  painter.scale(1.0 / s, 1.0 / s);
  painter.setPen(QColor(op.font.color.r, op.font.color.g, op.font.color.b));
  painter.setBrush(Qt::NoBrush);

  VerticalGlyphs& forms = FormsFor(op.font);
  const QRawFont& raw = forms.RawFont();
  const double centre = cell * s / 2;
  const double ascent = raw.ascent();
  const double cellHeight = raw.ascent() + raw.descent();
  const double em = raw.pixelSize();
  for (const ColumnUnit& unit : units) {
    const std::string_view part = std::string_view(op.text).substr(unit.begin, unit.end - unit.begin);
    const double top = unit.offset * s;
    switch (unit.kind) {
      case ColumnUnitKind::Blank: break;
      case ColumnUnitKind::Upright: {
        const QString decoded = FromSjis(part);
        const char32_t c = decoded.isEmpty() ? 0 : decoded.toUcs4().value(0);
        if (c == U'\u3000' || c == 0) break;
        const char32_t bracket = FullWidthBracket(c);
        const VerticalGlyphs::Form& form = bracket ? forms.Fitted(c, bracket) : forms.Of(c);
        // Readers of vertical PDF text (poppler) take the text position for
        // the lower left corner of the character's em box: the cell's.
        const QPointF anchor(centre - em / 2, top + em);
        DrawGlyph(painter, raw, form.glyph, QPointF(centre, top) + form.origin, form.transform, anchor);
        break;
      }
      case ColumnUnitKind::Combined: {
        // The digits side by side, squeezed into the cell when wider than it.
        const QList<quint32> glyphs = raw.glyphIndexesForString(FromSjis(part));
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
        double width = 0;
        for (const QPointF& a : advances) width += a.x();
        const double room = cell * s;
        const double squeeze = width > room ? room / width : 1.0;
        const double baseline = top + (room - cellHeight) / 2 + ascent;
        QList<QPointF> positions;
        double x = 0;
        for (const QPointF& a : advances) {
          positions.push_back(QPointF(x, 0));
          x += a.x();
        }
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter.save();
        painter.translate(centre - width * squeeze / 2, baseline);
        painter.scale(squeeze, 1.0);
        painter.drawGlyphRun(QPointF(0, 0), run);
        painter.restore();
        break;
      }
      case ColumnUnitKind::Turned: {
        // The row of half-width characters turned a quarter clockwise, its
        // cell centred on the column's centre line.
        painter.save();
        painter.translate(centre, top);
        painter.rotate(90);
        const QFontMetricsF& fm = measurer_.MetricsAtLayoutScale(op.font);
        const double rowTop = -(fm.ascent() + fm.descent()) / 2;
        if (const std::optional<QGlyphRun> glyphs = measurer_.PlacedGlyphs(part, op.font)) {
          painter.drawGlyphRun(QPointF(0, rowTop), *glyphs);
        } else {
          painter.setFont(QtFontFor(op.font, kFontLayoutScale));
          painter.drawText(QPointF(0, rowTop + fm.ascent()), FromSjis(part));
        }
        painter.restore();
        break;
      }
    }
  }
  painter.restore();
}

}  // namespace qv
