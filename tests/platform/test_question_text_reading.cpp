// A question text's bytes read into the document: Shift-JIS taken as it is,
// UTF-8 converted with a notice, damaged bytes shown as "?" with a notice.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "QuestionTextReading.h"

namespace qv {
namespace {

TEST(QuestionTextReading, EachEncodingReadsIntoShiftJisWithCrLf) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;  // Shift-JIS
    bool notice;
  };
  const Case cases[] = {
      {"ascii", "Edo\n1603", "Edo\r\n1603", false},
      {"half-width kana", "\xC3\xBD\r\n", "\xC3\xBD\r\n", false},                  // ﾃｽ
      {"Shift-JIS", "\x93\x8C\x8B\x9E\r", "\x93\x8C\x8B\x9E\r\n", false},        // 東京
      {"IBM kanji", "\xFA\x55", "\xFA\x55", false},                               // ￤
      {"IBM kanji, UTF-8 shaped", "\xFA\x9F\x8A\x41", "\xFA\x9F\x8A\x41", false},
      {"UTF-8", "\xE6\x9D\xB1\xE4\xBA\xAC\n", "\x93\x8C\x8B\x9E\r\n", true},    // 東京
      {"UTF-8 with mark", "\xEF\xBB\xBF\xE6\x9D\xB1", "\x93\x8C", true},
      {"UTF-8 beyond the code page", "\xED\x95\x9C\xEA\xB8\x80", "??", true},  // 한글
      {"damaged", "ab\x81", "ab?", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LoadedText loaded = QuestionTextFromBytes(c.bytes, QStringLiteral("q.txt"));
    EXPECT_EQ(loaded.text, c.text);
    EXPECT_EQ(!loaded.notice.isEmpty(), c.notice);
    if (c.notice) {
      EXPECT_TRUE(loaded.notice.contains(QStringLiteral("q.txt")));
    }
  }
}

}  // namespace
}  // namespace qv
