#pragma once
// A question text or decoy file's bytes as the Shift-JIS text of the document,
// with the encoding guessed by GuessTextEncoding (Shift-JIS first, UTF-8 only
// on evidence), and what the user must be told about them.
#include <QString>
#include <optional>
#include <string_view>

#include "text/Sjis.h"

namespace qv {

struct LoadedText {
  SjisString text;  // Shift-JIS, every line break CR LF
  QString notice;   // empty for a text that is valid Shift-JIS
  // The text as the source view holds it, when reading it has decoded it
  // already (so that it is decoded once); empty otherwise.
  std::optional<QString> widgetText;
};

// Shift-JIS bytes that code page 932 reads whole are taken as they are. UTF-8
// is converted (its byte order mark dropped), characters the code page cannot
// hold becoming "?"; Shift-JIS with bytes that cannot be read keeps its
// readable characters and shows "?" for the rest. shownName names the file in
// the notice.
LoadedText QuestionTextFromBytes(std::string_view bytes, const QString& shownName);

}  // namespace qv
