// Feeds a question text file's bytes to the reading of the open: the encoding
// guess, the conversion to Shift-JIS and the line breaks of the source view.
//
// Stops on a broken promise besides sanitizer reports: a result that is not
// code page 932 the codec reads whole, a line break other than CR LF, a valid
// Shift-JIS text that is changed or reported, or a guess that breaks its rule
// (Shift-JIS unless the bytes are well-formed UTF-8).
#include <QString>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Cp932Codec.h"
#include "FuzzInput.h"
#include "QuestionTextReading.h"
#include "files/QuestionFileSet.h"
#include "files/SjisValidity.h"
#include "files/TextEncodingGuess.h"
#include "files/Utf8Validity.h"

namespace {

bool OnlyCrLfBreaks(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using qv::fuzz::Check;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const qv::EncodingGuess guess = qv::GuessTextEncoding(bytes);
  if (guess.encoding == qv::TextEncoding::Utf8) {
    Check(qv::IsWellFormedUtf8(guess.byteOrderMark ? bytes.substr(3) : bytes));
    // Shift-JIS that also reads as UTF-8 stays Shift-JIS unless the UTF-8
    // reading has a 3- or 4-byte sequence or a byte order mark.
    if (qv::IsValidSjis(bytes) && !guess.byteOrderMark) Check(qv::Utf8ShapeOf(bytes).hasLongSequence);
  } else {
    Check(!guess.byteOrderMark);
  }

  const qv::LoadedText loaded = qv::QuestionTextFromBytes(bytes, QStringLiteral("q.txt"));
  Check(qv::IsValidSjis(loaded.text));
  Check(qv::Cp932Codec::Instance().Decode(loaded.text).ok());
  Check(OnlyCrLfBreaks(loaded.text));
  const bool readWhole = qv::Cp932Codec::Instance().Decode(bytes).ok();
  if (guess.encoding == qv::TextEncoding::ShiftJis && readWhole) {
    Check(loaded.notice.isEmpty());
    Check(loaded.text == qv::WithCrLfLineBreaks(bytes));
  } else {
    Check(!loaded.notice.isEmpty());
  }
  // The text read is read again unchanged: an open after a save keeps it.
  const qv::LoadedText again = qv::QuestionTextFromBytes(loaded.text, QStringLiteral("q.txt"));
  if (qv::GuessTextEncoding(loaded.text).encoding == qv::TextEncoding::ShiftJis) {
    Check(again.text == loaded.text);
  }
  return 0;
}
