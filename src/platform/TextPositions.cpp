/*
 * Converts text and positions between the widget's UTF-16 form and Shift-JIS bytes. Both position
 * functions walk from the start and add up SjisByteLength, so their cost grows with the text.
 * Those lengths must agree with what WidgetTextToSjis writes, or positions drift from the bytes.
 */
#include "TextPositions.h"

#include "Cp932Codec.h"

namespace qv {

int SjisByteLength(QChar c) {
  const char16_t u = c.unicode();
  if (u == u'\n' || u == 0x2029 || u == 0x2028) return 2;
  if (u < 0x80) return 1;
  if (u >= 0xFF61 && u <= 0xFF9F) return 1;  // half-width katakana
  if (c.isHighSurrogate()) return 1;         // becomes "?"
  // A surrogate pair thus counts 1 + 0, the single "?" it is encoded as.
  if (c.isLowSurrogate()) return 0;
  return 2;
}

qsizetype WidgetToBytePos(const QString& text, qsizetype pos) {
  pos = std::clamp<qsizetype>(pos, 0, text.size());
  qsizetype bytes = 0;
  const QChar* data = text.constData();
  for (qsizetype i = 0; i < pos; ++i) bytes += SjisByteLength(data[i]);
  return bytes;
}

qsizetype ByteToWidgetPos(const QString& text, qsizetype bytePos) {
  qsizetype bytes = 0;
  const QChar* data = text.constData();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const int len = SjisByteLength(data[i]);
    // In "aあ\nb" the characters start at bytes 0, 1, 3 and 5: byte 2 gives position 1, and byte 6
    // or beyond gives the text's end.
    if (bytes + len > bytePos && len > 0) return i;
    bytes += len;
  }
  return text.size();
}

std::string WidgetTextToSjis(const QString& text) {
  QString crlf;
  crlf.reserve(text.size() + text.size() / 16);
  for (QChar c : text) {
    const char16_t u = c.unicode();
    // The same three breaks as in SjisByteLength; the two lists must stay equal.
    if (u == u'\n' || u == 0x2029 || u == 0x2028) {
      crlf += QLatin1String("\r\n");
    } else {
      crlf += c;
    }
  }
  return Cp932Codec::Instance().Encode(crlf).bytes;
}

QString SjisToWidgetText(std::string_view bytes) {
  return WithWidgetLineBreaks(Cp932Codec::Instance().Decode(bytes).text);
}

QString WithWidgetLineBreaks(QString text) {
  // One pass: CR LF and a lone CR become '\n', in place.
  QChar* data = text.data();
  const qsizetype n = text.size();
  qsizetype out = 0;
  // out never passes i, so no unit is overwritten before it is read.
  for (qsizetype i = 0; i < n; ++i) {
    if (data[i] == QLatin1Char('\r')) {
      data[out++] = QLatin1Char('\n');
      if (i + 1 < n && data[i + 1] == QLatin1Char('\n')) ++i;
    } else {
      data[out++] = data[i];
    }
  }
  text.truncate(out);
  return text;
}

}  // namespace qv
