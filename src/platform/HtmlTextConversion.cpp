/*
 * Supplies the two text converters of the worksheet page, using the code page 932 codec and Qt's
 * Unicode normalization.
 */
#include "HtmlTextConversion.h"

#include "Cp932Codec.h"

namespace qv {

QString AnswerNormalForm(const QString& text) {
  // For example, full-width "ＡＢＣ" followed by a blank gives "abc".
  return text.normalized(QString::NormalizationForm_KC).toCaseFolded().trimmed();
}

HtmlTextConversion QtHtmlTextConversion() {
  return HtmlTextConversion{
      [](std::string_view sjis) { return FromSjis(sjis).toStdString(); },
      [](std::string_view utf8) {
        return AnswerNormalForm(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))).toStdString();
      }};
}

}  // namespace qv
