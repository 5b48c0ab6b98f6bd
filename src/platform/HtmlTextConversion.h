#pragma once
// What the web page of a worksheet needs from the platform: Shift-JIS texts in
// UTF-8, and answers in the form the page's script compares them in.
#include <QString>

#include "builder/HtmlWorksheet.h"

namespace qv {

// Unicode NFKC, case folded, then trimmed of blanks at both ends (the
// characters QChar::isSpace names; the page's script trims the same ones).
QString AnswerNormalForm(const QString& text);

// Code page 932 to UTF-8 through the platform's codec, and AnswerNormalForm.
HtmlTextConversion QtHtmlTextConversion();

}  // namespace qv
