// The web page with readings on: <ruby> with <rt>, a reading hole's control
// where the reading stands, and answers compared without their notation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SjisText.h"
#include "builder/Assembler.h"
#include "builder/HtmlWorksheet.h"

namespace qv {
namespace {

using test::Sjis;
using test::Utf8;

// Each draw gives 0, so the assembled page does not change from run to run.
class NoDraws : public RandomSource {
 public:
  int Draw(int) override { return 0; }
};

// Passes UTF-8 through unchanged, so the page can be searched for the literals used here.
std::string Same(std::string_view utf8) { return std::string(utf8); }

// The mark ｜ sets where a base begins. The second reading has none, and its base is 吾輩, without
// the 。 before it.
constexpr const char* kText = "これは｜徳川家康《とくがわいえやす》です。吾輩《わがはい》は猫";

class HtmlRubyTest : public ::testing::Test {
 protected:
  HtmlRubyTest() : settings_(WorksheetSettings::Defaults()) {
    settings_.QSentence3 = "S";
    settings_.PrnFontName = "x";
  }

  // Builds a page with one hole. Its start and length count bytes of the Shift_JIS text and come
  // from the first match of the selected part, which must therefore occur in kText.
  std::string Page(const char* selected, const char* answer, bool ruby = true) {
    const std::string text = Sjis(kText);
    const std::string hole = Sjis(selected);
    NoDraws random;
    AssembledSets sets;
    sets.Append(AssembleSet(4, {Hole{1, static_cast<long long>(text.find(hole)), static_cast<long long>(hole.size()),
                                     Sjis(answer)}},
                            {}, text, settings_, random, ruby));
    const std::vector<AssembledSets> versions{sets};
    return HtmlWorksheet(settings_, {Utf8, Same}, WorksheetOptions{.ruby = ruby}).Write(versions, "salt");
  }

  // Must fit Page: "salt" becomes "salt-0" for the single version written, and 1 is the number of
  // its hole.
  static std::string Hash(const char* answer) {
    return AnswerHash(AnswerHashInput("salt-0", 1, answer));
  }

  WorksheetSettings settings_;
};

TEST_F(HtmlRubyTest, AHoleOverTheReadingHasItsControlWhereTheReadingStands) {
  const std::string page = Page("とくがわいえやす", "とくがわいえやす");
  EXPECT_NE(page.find("これは<ruby>徳川家康<rt><span class=\"blank\" data-blank=\"1\" data-answer=\"" +
                      Hash("とくがわいえやす") + "\">(<input"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<ruby>吾輩<rt>わがはい</rt></ruby>は猫"), std::string::npos);
  for (const char* mark : {"《", "》", "｜"}) EXPECT_EQ(page.find(mark), std::string::npos) << mark;
}

TEST_F(HtmlRubyTest, AHoleOverTheBaseKeepsTheReadingOverItsControl) {
  const std::string page = Page("徳川家康", "徳川家康");
  EXPECT_NE(page.find("これは<ruby><span class=\"blank\" data-blank=\"1\""), std::string::npos) << page;
  EXPECT_NE(page.find("</span><rt>とくがわいえやす</rt></ruby>です"), std::string::npos);
}

TEST_F(HtmlRubyTest, AHoleOverBaseAndReadingGivesNothingAwayAndTakesTheTextForAnAnswer) {
  const std::string page = Page("｜徳川家康《とくがわいえやす》", "徳川家康《とくがわいえやす》");
  // With the base hidden as well, a reading left anywhere on the page would give the answer away.
  EXPECT_EQ(page.find("とくがわいえやす"), std::string::npos);
  // The student writes the name, not its notation.
  EXPECT_NE(page.find("data-answer=\"" + Hash("徳川家康") + "\""), std::string::npos);
}

// With ruby off the notation is ordinary text: 《 and 》 stay on the page, and the answer is hashed
// with its reading included.
TEST_F(HtmlRubyTest, OffThePageIsAsItWas) {
  const std::string page = Page("徳川家康", "徳川家康《とくがわいえやす》", false);
  EXPECT_EQ(page.find("<ruby>"), std::string::npos);
  EXPECT_NE(page.find("《わがはい》"), std::string::npos);
  EXPECT_NE(page.find("data-answer=\"" + Hash("徳川家康《とくがわいえやす》") + "\""), std::string::npos);
}

}  // namespace
}  // namespace qv
