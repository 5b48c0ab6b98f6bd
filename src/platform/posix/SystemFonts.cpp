#include <QStringList>

#include "Fonts.h"

namespace qv {

// No Windows fonts here: the ＭＳ faces draw with the IPA fonts (Debian's
// fonts-ipafont), or Noto CJK where those are missing.
void InstallFontSubstitutions() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  const QStringList mincho{"IPAMincho", "IPA明朝", "Noto Serif CJK JP", "Noto Sans CJK JP"};
  const QStringList gothic{"IPAGothic", "IPAゴシック", "Noto Sans Mono CJK JP", "Noto Sans CJK JP"};
  const QStringList pgothic{"IPAPGothic", "IPA Pゴシック", "Noto Sans CJK JP"};
  const QStringList pmincho{"IPAPMincho", "IPA P明朝", "Noto Serif CJK JP"};
  QFont::insertSubstitutions(QStringLiteral("ＭＳ 明朝"), mincho);
  QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), gothic);
  QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), pgothic);
  QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐ明朝"), pmincho);
  QFont::insertSubstitutions(QStringLiteral("MS Mincho"), mincho);
  QFont::insertSubstitutions(QStringLiteral("MS Gothic"), gothic);
  QFont::insertSubstitutions(QStringLiteral("MS PGothic"), pgothic);
  QFont::insertSubstitutions(QStringLiteral("MS UI Gothic"), pgothic);
}

QByteArray WindowlessPlatform() { return QByteArrayLiteral("offscreen"); }

}  // namespace qv
