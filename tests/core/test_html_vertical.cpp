// The web page in columns: what --vertical changes in the page, and that
// without it the page stays as it was.
#include <gtest/gtest.h>

#include <string>

#include "builder/AssembledSets.h"
#include "builder/HtmlWorksheet.h"
#include "shell/WorksheetSettings.h"

namespace qv {
namespace {

// ASCII only: the texts of these tests need no decoding.
HtmlTextConversion AsciiConversion() {
  return {[](std::string_view s) { return std::string(s); }, [](std::string_view s) { return std::string(s); }};
}

class HtmlVerticalTest : public ::testing::Test {
 protected:
  HtmlVerticalTest() : settings_(WorksheetSettings::Defaults()) {
    settings_.PrnFontName = "Serif";
    settings_.QSentence3 = "Write 2 words.";
    SetAssembly set;
    set.pattern = 4;
    const std::string line = "At 12 and 1234, H2O No.5 (    ) & <x>";
    set.questionLines = {line};
    set.answerLines = {"At 12 and 1234, H2O No.5 ( ice ) & <x>"};
    set.answerKey = {"ice"};
    set.blanks = {{0, line.find('('), 6}};
    sets_.Append(set);
  }

  std::string Page(bool vertical) const {
    WorksheetOptions options;
    options.vertical = vertical;
    return HtmlWorksheet(settings_, AsciiConversion(), options).Write({&sets_, 1}, "salt");
  }

  WorksheetSettings settings_;
  AssembledSets sets_;
};

TEST_F(HtmlVerticalTest, ColumnsFromRightToLeftWithShortDigitRunsUpright) {
  const std::string page = Page(true);
  EXPECT_NE(page.find("<html lang=\"ja\" class=\"vertical\">"), std::string::npos);
  EXPECT_NE(page.find("writing-mode: vertical-rl"), std::string::npos);
  EXPECT_NE(page.find("text-combine-upright: all"), std::string::npos);
  // One to three digits stand combined; longer runs and digits inside words
  // lie turned as the browser sets them; the text is still escaped.
  EXPECT_NE(page.find("At <span class=\"tcy\">12</span> and 1234, H2O No.<span class=\"tcy\">5</span> "),
            std::string::npos) << page;
  EXPECT_NE(page.find("&amp; &lt;x&gt;"), std::string::npos);
  EXPECT_NE(page.find("Write <span class=\"tcy\">2</span> words."), std::string::npos);
  // The field is as long down its column as the bracket.
  EXPECT_NE(page.find("style=\"height: 2em\""), std::string::npos) << page;
  EXPECT_EQ(page.find("style=\"width:"), std::string::npos);
  // The print number stands upright after "No." as on paper.
  EXPECT_NE(page.find("No.<span class=\"tcy\">1</span></p>"), std::string::npos);
  // Still nothing fetched.
  EXPECT_NE(page.find("default-src 'none'"), std::string::npos);
}

TEST_F(HtmlVerticalTest, WithoutTheOptionThePageIsInRowsAsBefore) {
  const std::string page = Page(false);
  EXPECT_NE(page.find("<html lang=\"ja\">"), std::string::npos);
  EXPECT_EQ(page.find("vertical-rl"), std::string::npos);
  EXPECT_EQ(page.find("class=\"vertical\""), std::string::npos);
  EXPECT_EQ(page.find("tcy"), std::string::npos);
  EXPECT_NE(page.find("At 12 and 1234, H2O No.5 "), std::string::npos);
  EXPECT_NE(page.find("style=\"width: 2em\""), std::string::npos);
}

}  // namespace
}  // namespace qv
