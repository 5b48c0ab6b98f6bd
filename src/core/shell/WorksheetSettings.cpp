/*
 * Builds the starting settings: numbers come from the struct's member initialisers, the font name
 * and sentences from Shift-JIS constants.
 */
#include "shell/WorksheetSettings.h"

#include "text/SjisConstants.h"

namespace qv {

WorksheetSettings WorksheetSettings::Defaults() {
  WorksheetSettings s;
  s.PrnFontName = SjisString(sjis::kFontMincho);
  s.QSentence1 = SjisString(sjis::kDefaultSentence1);
  s.QSentence2 = SjisString(sjis::kDefaultSentence2);
  s.QSentence3 = SjisString(sjis::kDefaultSentence3);
  return s;
}

}  // namespace qv
