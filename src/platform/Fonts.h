#pragma once
// The Windows face names stored in worksheets and projects ("ＭＳ 明朝",
// "ＭＳ ゴシック", "ＭＳ Ｐゴシック") stay the names the program stores and shows;
// font substitution makes them draw with installed Japanese fonts.
#include <QFont>
#include <QString>

namespace qv {

// Registers the substitutions once per process. Safe to call again.
void InstallFontSubstitutions();

// A font of the given face name and pixel height, substitutions applied.
QFont JapaneseFont(const QString& faceName, int pixelHeight);

}  // namespace qv
