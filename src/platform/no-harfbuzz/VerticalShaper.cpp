#include "VerticalShaper.h"

#include <QString>
#include <algorithm>
#include <iterator>

namespace qv {
namespace {

// Characters whose vertical form is the horizontal one turned a quarter
// clockwise: brackets, quotes, dashes, wave dashes, ellipses.
constexpr char32_t kTurned[] = {
    U'（', U'）', U'「', U'」', U'『', U'』', U'［', U'］', U'｛', U'｝', U'〈', U'〉', U'《', U'》',
    U'【', U'】', U'〔', U'〕', U'〖', U'〗', U'ー', U'－', U'—', U'―', U'‐', U'〜', U'～', U'…',
    U'‥', U'＝', U'：', U'；', U'＜', U'＞', U'→', U'←'};
// Full stops and commas: from the lower left of the cell to its upper right.
constexpr char32_t kCorner[] = {U'、', U'。', U'，', U'．'};
// Small kana: a little up and to the right.
constexpr char32_t kSmall[] = {U'ぁ', U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U'ゎ', U'ゕ', U'ゖ',
                               U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ', U'ッ', U'ャ', U'ュ', U'ョ', U'ヮ', U'ヵ', U'ヶ'};

template <std::size_t N>
bool In(const char32_t (&list)[N], char32_t c) {
  return std::find(std::begin(list), std::end(list), c) != std::end(list);
}

}  // namespace

struct VerticalShaper::Impl {
  QRawFont raw;
};

VerticalShaper::VerticalShaper(const QRawFont& raw) : impl_(std::make_unique<Impl>(Impl{raw})) {}

VerticalShaper::~VerticalShaper() = default;

VerticalShaper::Result VerticalShaper::Shape(char32_t character) const {
  const QRawFont& raw = impl_->raw;
  Result result;
  const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUcs4(&character, 1));
  result.nominal = glyphs.value(0);
  result.mapped = result.nominal != 0;
  result.glyph = result.nominal;
  const double em = raw.pixelSize();
  const double advance = result.mapped ? raw.advancesForGlyphIndexes(QList<quint32>{result.nominal}).value(0).x() : em;
  // Upright in its cell: the em box's centre on the cell's centre line.
  const double top = (em - (raw.ascent() + raw.descent())) / 2;
  result.origin = QPointF(-advance / 2, top + raw.ascent());
  const QPointF centre(advance / 2, (raw.descent() - raw.ascent()) / 2);
  if (In(kTurned, character)) {
    result.transform.translate(centre.x(), centre.y());
    result.transform.rotate(90);
    result.transform.translate(-centre.x(), -centre.y());
  } else if (In(kCorner, character)) {
    result.transform.translate(em * 0.6, -em * 0.6);
  } else if (In(kSmall, character)) {
    result.transform.translate(em * 0.1, -em * 0.1);
  }
  return result;
}

}  // namespace qv
