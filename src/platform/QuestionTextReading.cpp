/*
 * Turns a file's raw bytes into Shift-JIS text with CR LF breaks, on a path picked by the guessed
 * encoding. UTF-8 goes through QString into code page 932; other bytes are decoded first to learn
 * whether they read whole. Every path but the one for whole Shift-JIS returns a notice.
 */
#include "QuestionTextReading.h"

#include "Cp932Codec.h"
#include "TextPositions.h"
#include "files/QuestionFileSet.h"
#include "files/TextEncodingGuess.h"
#include "files/Utf8Validity.h"

namespace qv {
namespace {

const QString kLineBreak = QStringLiteral("\r\n");

LoadedText FromUtf8(std::string_view utf8, const QString& shownName) {
  const EncodeResult encoded =
      Cp932Codec::Instance().Encode(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  QString notice = QStringLiteral("ファイル \"%1\" は UTF-8 で書かれているため、Shift-JIS に変換して読み込みました。"
                                  "保存すると Shift-JIS で書き込まれます。")
                       .arg(shownName);
  if (!encoded.replaced.isEmpty()) {
    notice += kLineBreak + QStringLiteral("Shift-JIS で表せない文字 (%1) は「?」に置き換えました。")
                          .arg(encoded.replaced);
  }
  // No widget text is passed on: the decoded UTF-8 may hold characters that these bytes have as
  // "?".
  return {WithCrLfLineBreaks(encoded.bytes), notice, std::nullopt};
}

}  // namespace

LoadedText QuestionTextFromBytes(std::string_view bytes, const QString& shownName) {
  const EncodingGuess guess = GuessTextEncoding(bytes);
  if (guess.encoding == TextEncoding::Utf8) {
    return FromUtf8(guess.byteOrderMark ? bytes.substr(kUtf8ByteOrderMark.size()) : bytes, shownName);
  }
  const Cp932Codec& codec = Cp932Codec::Instance();
  DecodeResult decoded = codec.Decode(bytes);
  if (decoded.ok()) return {WithCrLfLineBreaks(bytes), {}, WithWidgetLineBreaks(std::move(decoded.text))};
  // decoded.text is not handed on as widget text, since it holds U+FFFD where the new bytes hold
  // "?".
  const EncodeResult encoded = codec.Encode(decoded.text);  // U+FFFD becomes "?"
  return {WithCrLfLineBreaks(encoded.bytes),
          QStringLiteral("ファイル \"%1\" には Shift-JIS として読めない文字があります。"
                         "読めない文字は「?」で表示し、保存すると「?」になります。")
              .arg(shownName),
          std::nullopt};
}

}  // namespace qv
