#pragma once
// The values that shape every printed worksheet apart from its content. In the
// window the three sentences and the two radio choices live in their controls;
// logic that runs without the window holds them here.
#include <cstdint>
#include <string>

#include "text/Sjis.h"

namespace qv {

struct WorksheetSettings {
  SjisString PrnFontName;          // face name of the body font
  std::int32_t PrnFontSize = 11;   // points
  std::int32_t LinePitch = 60;     // tenths of a millimetre
  std::int32_t MarginTop = 30;     // millimetres
  std::int32_t MarginBottom = 30;
  std::int32_t MarginLeft = 30;
  std::int32_t MarginRight = 30;
  std::int32_t PrnNum = 1;
  std::int32_t PrintNumOn = 1;     // 0 or 1
  std::int32_t NameBoxOn = 1;      // 0 or 1
  SjisString QSentence1;           // patterns 1 and 2
  SjisString QSentence2;           // pattern 3
  SjisString QSentence3;           // pattern 4
  int rgRandom = 1;                // 0 "なし", 1 "あり"
  int rgBrackets = 0;              // 0 "なし", 1 "あり"

  // The defaults every run starts from.
  static WorksheetSettings Defaults();
};

// "フォント名：" + name and "フォントサイズ：" + size, as the two labels show them
// (UTF-8 prefix; the name is Shift-JIS and is converted by the caller).
inline constexpr const char* kFontNameCaption = "フォント名：";
inline constexpr const char* kFontSizeCaption = "フォントサイズ：";

}  // namespace qv
