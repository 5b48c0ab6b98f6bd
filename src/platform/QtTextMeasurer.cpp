#include "QtTextMeasurer.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

#include "Cp932Codec.h"
#include "Fonts.h"
#include "text/Sjis.h"

namespace qv {
namespace {

// Pixel size at which a face's cell-to-em ratio is taken.
constexpr int kRatioProbe = 1000;

QString FaceOf(const FontSpec& font) { return FromSjis(font.name); }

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
  if (!(ratio > 0.0)) ratio = 1.0;
  ratios.insert(key, ratio);
  return ratio;
}

QString CacheKey(const FontSpec& font) {
  return QString::fromLatin1(QByteArray::fromStdString(font.name).toHex()) + QLatin1Char('|') +
         QString::number(font.height) + QLatin1Char('|') + QString::number(font.bold) +
         QString::number(font.italic);
}

}  // namespace

double EmHeightOf(const FontSpec& font) {
  if (font.height < 0) return -static_cast<double>(font.height);
  if (font.height == 0) return 0.0;
  return font.height / CellRatio(FaceOf(font), font);
}

QFont QtFontFor(const FontSpec& font, int scale) {
  const double px = EmHeightOf(font) * scale;
  const int pixel = px >= 1e7 ? 10000000 : static_cast<int>(std::lround(px));
  return BaseFont(FaceOf(font), font, pixel);
}

QtTextMeasurer::QtTextMeasurer() { InstallFontSubstitutions(); }

QtTextMeasurer::~QtTextMeasurer() = default;

const QFontMetricsF& QtTextMeasurer::MetricsAtLayoutScale(const FontSpec& font) const {
  const QString key = CacheKey(font);
  auto it = cache_.constFind(key);
  if (it != cache_.constEnd()) return **it;
  auto fm = std::make_shared<QFontMetricsF>(QtFontFor(font, kFontLayoutScale));
  cache_.insert(key, fm);
  return *fm;
}

double QtTextMeasurer::WidthOf(const QString& text, const FontSpec& font) const {
  if (text.isEmpty() || font.height == 0) return 0.0;
  return MetricsAtLayoutScale(font).horizontalAdvance(text) / kFontLayoutScale;
}

double QtTextMeasurer::Width(std::string_view textSjis, const FontSpec& font) const {
  if (textSjis.empty()) return 0.0;
  return WidthOf(FromSjis(textSjis), font);
}

std::vector<double> QtTextMeasurer::PrefixWidths(std::string_view textSjis, const FontSpec& font) const {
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
  std::vector<double> widths;
  widths.reserve(endsAt.size());
  if (font.height == 0) {
    widths.assign(endsAt.size(), 0.0);
    return widths;
  }
  // One layout of the whole text, on one line, read off at every character's
  // end: the same shaping as Width, done once.
  QTextLayout layout(text, QtFontFor(font, kFontLayoutScale));
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  for (int end : endsAt) widths.push_back(line.cursorToX(end) / kFontLayoutScale);
  return widths;
}

double QtTextMeasurer::Ascent(const FontSpec& font) const {
  return MetricsAtLayoutScale(font).ascent() / kFontLayoutScale;
}

double QtTextMeasurer::CellHeight(const FontSpec& font) const {
  const QFontMetricsF& fm = MetricsAtLayoutScale(font);
  return (fm.ascent() + fm.descent()) / kFontLayoutScale;
}

}  // namespace qv
