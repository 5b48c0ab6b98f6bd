#include "JapaneseDesktop.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include "Fonts.h"

namespace qv {

QString QtJapaneseTranslationsFile() {
  return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_ja.qm"));
}

bool InstallJapaneseDesktop(QApplication& app) {
  InstallFontSubstitutions();
  // The window's own face: proportional, so that Latin letters in captions do
  // not fall back to a monospaced Japanese face. The size stays the desktop's.
  QFont font = QApplication::font();
  font.setFamily(QStringLiteral("ＭＳ Ｐゴシック"));
  QApplication::setFont(font);

  auto* translator = new QTranslator(&app);
  if (!translator->load(QtJapaneseTranslationsFile())) {
    delete translator;
    return false;
  }
  QApplication::installTranslator(translator);
  return true;
}

}  // namespace qv
