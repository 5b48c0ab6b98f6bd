#pragma once
// The program is Japanese whatever the user's locale: Qt's own dialogs, menus
// and buttons speak Japanese, and captions and dialogs use a proportional
// Japanese UI font.
#include <QString>

class QApplication;

namespace qv {

// Loads Qt's Japanese translations (qtbase_ja.qm from Qt's translations
// folder) into app and gives it the proportional Japanese UI font. Returns
// false when the translations are not installed (the dialogs then stay in
// English; nothing else changes).
bool InstallJapaneseDesktop(QApplication& app);

// The file Qt's Japanese translations are loaded from.
QString QtJapaneseTranslationsFile();

}  // namespace qv
