#pragma once
// The Windows face names stored in worksheets and projects ("ＭＳ 明朝",
// "ＭＳ ゴシック", "ＭＳ Ｐゴシック") stay the names the program stores and shows.
// On Windows they are the system's own fonts; elsewhere font substitution
// makes them draw with installed Japanese fonts (posix/ and windows/
// SystemFonts.cpp).
#include <QByteArray>
#include <QFont>
#include <QString>

namespace qv {

// Registers the substitutions once per process. Safe to call again.
void InstallFontSubstitutions();

// The Qt platform for a program without windows (the exporter) that still
// finds the system's fonts: offscreen here, where it reads fontconfig;
// windows on Windows, whose offscreen platform reads no system fonts.
QByteArray WindowlessPlatform();

// A font of the given face name and pixel height, substitutions applied.
QFont JapaneseFont(const QString& faceName, int pixelHeight);

}  // namespace qv
