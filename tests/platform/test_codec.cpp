// The code page 932 codec, the fixed Shift-JIS texts and the mapping between
// a text widget's positions and Shift-JIS byte positions.
#include <gtest/gtest.h>

#include <QString>

#include "Cp932Codec.h"
#include "TextPositions.h"
#include "text/SjisConstants.h"

namespace qv {
namespace {

std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

TEST(Cp932Codec, UsesTheMicrosoftMappingAndRoundTrips) {
  struct Case {
    QString text;
    const char* hex;
  };
  const Case cases[] = {
      {QStringLiteral("①"), "8740"},   {QStringLiteral("⑳"), "8753"},
      {QStringLiteral("～"), "8160"},   {QStringLiteral("ｱ"), "B1"},
      {QStringLiteral("ア"), "8341"},   {QStringLiteral("ヲ"), "8392"},
      {QStringLiteral("表"), "955C"},   {QStringLiteral("\\"), "5C"},
      {QStringLiteral("　"), "8140"},   {QStringLiteral("A\r\n"), "410D0A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const EncodeResult encoded = Cp932Codec::Instance().Encode(c.text);
    EXPECT_EQ(Hex(encoded.bytes), c.hex);
    EXPECT_TRUE(encoded.replaced.isEmpty());
    const DecodeResult decoded = Cp932Codec::Instance().Decode(encoded.bytes);
    EXPECT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.text, c.text);
  }
}

TEST(Cp932Codec, CharactersWithSeveralCodesAreReadFromEachAndWrittenWithOne) {
  // ∵ is 0x81E6, and again 0x879A (NEC) and 0xFA5B (IBM); ⅰ is 0xEEEF and 0xFA40.
  EXPECT_EQ(FromSjis("\x81\xE6"), QStringLiteral("∵"));
  EXPECT_EQ(FromSjis("\x87\x9A"), QStringLiteral("∵"));
  EXPECT_EQ(FromSjis("\xFA\x5B"), QStringLiteral("∵"));
  EXPECT_EQ(Hex(ToSjis(QStringLiteral("∵"))), "81E6");
  EXPECT_EQ(FromSjis("\xFA\x40"), QStringLiteral("ⅰ"));
  EXPECT_EQ(Hex(ToSjis(QStringLiteral("ⅰ"))), "FA40");
}

TEST(Cp932Codec, EveryChoiceSymbolRoundTrips) {
  const QString numbers = QStringLiteral("①②③④⑤⑥⑦⑧⑨⑩⑪⑫⑬⑭⑮⑯⑰⑱⑲⑳");
  const QString kana = QStringLiteral("アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨワヰヱヲ");
  ASSERT_EQ(kana.size(), 42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(FromSjis(sjis::kNumberSymbols[i]), numbers.mid(i, 1));
  for (int i = 0; i < 42; ++i) EXPECT_EQ(FromSjis(sjis::kKanaSymbols[i]), kana.mid(i, 1));
  EXPECT_EQ(ToSjis(numbers + kana).size(), 2u * (20 + 42));
}

TEST(Cp932Codec, FixedTextsAreTheirShiftJisForms) {
  EXPECT_EQ(FromSjis(sjis::kFontMincho), QStringLiteral("ＭＳ 明朝"));
  EXPECT_EQ(FromSjis(sjis::kFontGothic), QStringLiteral("ＭＳ ゴシック"));
  EXPECT_EQ(FromSjis(sjis::kFontPGothic), QStringLiteral("ＭＳ Ｐゴシック"));
  EXPECT_EQ(FromSjis(sjis::kNameBox), QStringLiteral("（") + QString(11, QChar(0x3000)) + QStringLiteral("）"));
  EXPECT_EQ(FromSjis(sjis::kMarkerAnswerChoices),
            QStringLiteral("＊＊＊＊＊　ここから解答用選択肢開始　＊＊＊＊＊"));
  EXPECT_EQ(FromSjis(sjis::kDefaultSentence2),
            QStringLiteral("次の文章の(　　)にあてはまるものを選んで、正確に書きなさい。"));
}

TEST(Cp932Codec, CharactersOutsideTheCodePageBecomeQuestionMarksAndAreNamedOnce) {
  const QString text = QStringLiteral("a😀b한c😀");
  const EncodeResult encoded = Cp932Codec::Instance().Encode(text);
  EXPECT_EQ(encoded.bytes, "a?b?c?");
  EXPECT_EQ(encoded.replaced, QStringLiteral("😀한"));
}

TEST(Cp932Codec, LookAlikesFromOtherSystemsAreWrittenWithTheirShiftJisCodeAndReadAsThePageCharacter) {
  struct Case {
    QString text;
    const char* hex;
    QString readBack;
  };
  const Case cases[] = {
      {QStringLiteral("〜"), "8160", QStringLiteral("～")},  // WAVE DASH
      {QStringLiteral("−"), "817C", QStringLiteral("－")},  // MINUS SIGN
      {QStringLiteral("—"), "815C", QStringLiteral("―")},   // EM DASH
      {QStringLiteral("‖"), "8161", QStringLiteral("∥")},   // DOUBLE VERTICAL LINE
      {QStringLiteral("¢"), "8191", QStringLiteral("￠")},
      {QStringLiteral("£"), "8192", QStringLiteral("￡")},
      {QStringLiteral("¬"), "81CA", QStringLiteral("￢")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const EncodeResult encoded = Cp932Codec::Instance().Encode(c.text);
    EXPECT_EQ(Hex(encoded.bytes), c.hex);
    EXPECT_TRUE(encoded.replaced.isEmpty());
    EXPECT_EQ(FromSjis(encoded.bytes), c.readBack);
    // The page's own character keeps its code.
    EXPECT_EQ(Hex(ToSjis(c.readBack)), c.hex);
  }
  // A character with no such home still becomes "?"; ¥ and ‾ are not written
  // as the backslash and the tilde.
  const EncodeResult others = Cp932Codec::Instance().Encode(QStringLiteral("∼¥‾"));
  EXPECT_EQ(others.bytes, "???");
  EXPECT_EQ(others.replaced, QStringLiteral("∼¥‾"));
}

TEST(Cp932Codec, InvalidBytesAreReportedAndShownAsReplacementCharacters) {
  // 0x81 0x20 is a lead byte without a valid second byte; 0xFF is never valid.
  const DecodeResult decoded = Cp932Codec::Instance().Decode("A\x81 B\xFF");
  EXPECT_FALSE(decoded.ok());
  EXPECT_EQ(decoded.badOffsets, (std::vector<std::size_t>{1, 4}));
  EXPECT_TRUE(decoded.text.startsWith(QStringLiteral("A\uFFFD")));
  EXPECT_TRUE(decoded.text.endsWith(QStringLiteral("B\uFFFD")));
}

TEST(TextPositions, WidgetPositionsMapToShiftJisBytePositionsBothWays) {
  // a 表 \n ｱ B 漢   ->  bytes: a(1) 表(2) CRLF(2) ｱ(1) B(1) 漢(2)
  const QString text = QStringLiteral("a表\nｱB漢");
  const qsizetype widget[] = {0, 1, 2, 3, 4, 5, 6};
  const qsizetype bytes[] = {0, 1, 3, 5, 6, 7, 9};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(WidgetToBytePos(text, widget[i]), bytes[i]) << "widget " << widget[i];
    EXPECT_EQ(ByteToWidgetPos(text, bytes[i]), widget[i]) << "byte " << bytes[i];
  }
  // A byte position inside a double-byte character or a line break maps to its start.
  EXPECT_EQ(ByteToWidgetPos(text, 2), 1);
  EXPECT_EQ(ByteToWidgetPos(text, 4), 2);
  EXPECT_EQ(ByteToWidgetPos(text, 999), text.size());
  EXPECT_EQ(WidgetToBytePos(text, 999), 9);
  EXPECT_EQ(WidgetTextToSjis(text).size(), 9u);
}

TEST(TextPositions, ALineBreakBeforeACharacterMovesItsBytePositionByTwo) {
  EXPECT_EQ(WidgetToBytePos(QStringLiteral("ab"), 1), 1);
  EXPECT_EQ(WidgetToBytePos(QStringLiteral("\nab"), 2), 3);
}

TEST(TextPositions, WidgetTextAndShiftJisTextConvertWithCrLf) {
  EXPECT_EQ(WidgetTextToSjis(QStringLiteral("A\nB")), "A\r\nB");
  EXPECT_EQ(SjisToWidgetText("A\r\nB\rC\nD"), QStringLiteral("A\nB\nC\nD"));
}

}  // namespace
}  // namespace qv
