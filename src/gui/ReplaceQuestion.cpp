/*
 * Puts the overwrite question to the user; the save handlers write nothing when it returns false.
 */
#include "ReplaceQuestion.h"

#include "MessageBox.h"

namespace qv {

bool ConfirmReplace(QWidget* parent, const QString& fileNamePart) {
  MessageBox::Beep();
  const QString question = fileNamePart +
                           QStringLiteral("\r\nこのファイルは既に存在します。\r\n\r\n上書きしますか？");
  return MessageBox::AskYesNo(parent, question) != MessageBox::Answer::No;
}

}  // namespace qv
