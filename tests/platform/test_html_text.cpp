// The platform's conversions for the worksheet page: answers compared after
// NFKC, case folding and trimming, as the page's script compares them.
#include <gtest/gtest.h>

#include "Cp932Codec.h"
#include "HtmlTextConversion.h"

namespace qv {
namespace {

struct NormalCase {
  const char* given;
  const char* normal;
};

class AnswerNormalFormTest : public ::testing::TestWithParam<NormalCase> {};

TEST_P(AnswerNormalFormTest, NfkcFoldedAndTrimmed) {
  EXPECT_EQ(AnswerNormalForm(QString::fromUtf8(GetParam().given)).toStdString(), GetParam().normal);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerNormalFormTest,
    ::testing::Values(NormalCase{"Water", "water"},             // letter case
                      NormalCase{"ＷＡＴＥＲ", "water"},        // full-width letters
                      NormalCase{"ｽｲｼﾞｮｳｷ", "スイジョウキ"},  // half-width katakana
                      NormalCase{"　水蒸気 ", "水蒸気"},         // ideographic and plain blanks
                      NormalCase{"\t蒸発\r\n", "蒸発"},
                      NormalCase{"①", "1"},                    // circled numbers are digits
                      NormalCase{"ｶﾞ", "ガ"},                  // voiced mark joins
                      NormalCase{"ΣΟΦΟΣ", "σοφοσ"},            // folding, not word-final lower case
                      NormalCase{"", ""}));

TEST(HtmlTextConversion, DecodesShiftJisAndNormalisesUtf8) {
  const HtmlTextConversion conversion = QtHtmlTextConversion();
  EXPECT_EQ(conversion.toUtf8(ToSjis(QStringLiteral("水の循環①ア"))), "水の循環①ア");
  EXPECT_EQ(conversion.normalise("  ＡＢＣ①　"), "abc1");
}

}  // namespace
}  // namespace qv
