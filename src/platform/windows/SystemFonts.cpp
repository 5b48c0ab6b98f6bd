#include <QStringList>

#include "Fonts.h"

namespace qv {

// The ＭＳ faces are the system's own. Japanese Windows has them; where they
// are missing (an English Windows without the Japanese supplemental fonts)
// the faces Windows itself ships for Japanese stand in.
void InstallFontSubstitutions() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  const QStringList mincho{"MS Mincho", "Yu Mincho", "游明朝"};
  const QStringList gothic{"MS Gothic", "Yu Gothic", "游ゴシック", "Meiryo"};
  const QStringList pgothic{"MS PGothic", "Yu Gothic UI", "Meiryo UI", "Meiryo"};
  const QStringList pmincho{"MS PMincho", "Yu Mincho", "游明朝"};
  QFont::insertSubstitutions(QStringLiteral("ＭＳ 明朝"), mincho);
  QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), gothic);
  QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), pgothic);
  QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐ明朝"), pmincho);
}

// The windows platform makes no window unless asked to, and its font
// database is the system's (QT_QPA_FONTDIR, which offscreen reads, would load
// every file of the font folder and miss Wine's fonts from fontconfig).
QByteArray WindowlessPlatform() { return QByteArrayLiteral("windows"); }

}  // namespace qv
