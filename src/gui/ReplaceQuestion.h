#pragma once
#include <QString>

class QWidget;

namespace qv {

// Before a save replaces an existing file: the information beep, then a
// warning box naming the file, with Yes and No. True unless the answer is No.
bool ConfirmReplace(QWidget* parent, const QString& fileNamePart);

}  // namespace qv
