/*
 * Builds an antialiased font from a face name and pixel height, with the substitutions registered
 * first.
 */
#include "Fonts.h"

namespace qv {

QFont JapaneseFont(const QString& faceName, int pixelHeight) {
  InstallFontSubstitutions();
  QFont font(faceName);
  font.setPixelSize(pixelHeight);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

}  // namespace qv
