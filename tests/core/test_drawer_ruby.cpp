// The worksheet with readings on: what the sheets show of the notation, that
// the created-problem text stays as it is, and that with the option off the
// pages are as they always were.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "DrawerFixture.h"
#include "SjisText.h"
#include "builder/Assembler.h"
#include "builder/RubyLayout.h"
#include "builder/Versions.h"
#include "builder/WorksheetDrawer.h"

namespace qv {
namespace {

using test::DrawerFixture;
using test::Sjis;

class NoDraws : public RandomSource {
 public:
  int Draw(int) override { return 0; }
};

constexpr const char* kText = "これは｜徳川家康《とくがわいえやす》です。\r\n吾輩《わがはい》は猫［＃「猫」に傍点］である。";

class RubyDrawerTest : public DrawerFixture {
 protected:
  // A set of kText under `pattern` with a hole over 徳川家康, its answer given
  // with its reading, and a decoy with one too.
  void AddSet(int pattern, bool ruby) {
    const std::string text = Sjis(kText);
    const std::string base = Sjis("徳川家康");
    const Hole hole{1, static_cast<long long>(text.find(base)), static_cast<long long>(base.size()),
                    Sjis("徳川家康《とくがわいえやす》")};
    NoDraws random;
    sets_.Append(AssembleSet(pattern, {hole}, {Sjis("吾輩《わがはい》")}, text, s_, random, ruby));
  }

  void Draw(bool ruby) {
    WorksheetOptions options;
    options.ruby = ruby;
    WorksheetDrawer(doc_, s_, options).DrawDocument(sets_, created_);
  }

  std::vector<TextOp> AllTexts() const {
    std::vector<TextOp> out;
    for (int p = 0; p < doc_.PageCount(); ++p) {
      for (const TextOp& t : Texts(p)) out.push_back(t);
    }
    return out;
  }

  static bool HoldsNotation(const std::string& text) {
    for (const char* mark : {"《", "》", "｜", "［＃"}) {
      const std::string sjis = Sjis(mark);
      for (std::size_t at = 0; at < text.size(); at += CharLength(text, at)) {
        if (text.compare(at, sjis.size(), sjis) == 0) return true;
      }
    }
    return false;
  }
};

TEST_F(RubyDrawerTest, NoMarkOfTheNotationOnAnySheetAndReadingsOverTheirBases) {
  for (const int pattern : {1, 3, 4}) {
    sets_.Clear();
    AddSet(pattern, true);
    Draw(true);
    const std::vector<TextOp> texts = AllTexts();
    int readings = 0;
    for (const TextOp& t : texts) {
      EXPECT_FALSE(HoldsNotation(t.text)) << "pattern " << pattern;
      if (t.font.height == ReadingFont(FontSpec{.name = {}, .height = doc_.CurrentFont().height}).height) ++readings;
    }
    // Over the bracket and over 吾輩 on both sheets, and over the choices.
    EXPECT_EQ(readings, pattern == 4 ? 4 : 8) << "pattern " << pattern;
  }
}

TEST_F(RubyDrawerTest, AReadingStandsAboveItsBaseAtHalfSize) {
  AddSet(4, true);
  Draw(true);
  const std::vector<TextOp> texts = Texts(0);
  const auto find = [&](const std::string& text) {
    for (const TextOp& t : texts) {
      if (t.text == text) return t;
    }
    ADD_FAILURE() << "not drawn";
    return TextOp{};
  };
  const TextOp base = find(Sjis("吾"));
  const TextOp reading = find(Sjis("わがはい"));
  EXPECT_EQ(reading.font.height * 2, base.font.height + (base.font.height % 2 ? -1 : 0));
  EXPECT_LT(reading.y, base.y);
  EXPECT_GE(reading.y, base.y - (-base.font.height + 1) / 2);
  // Here every byte is as wide in any font: the reading, 40 wider than 吾輩,
  // spreads it, 10 before 吾.
  EXPECT_EQ(reading.x, base.x - 10);
}

TEST_F(RubyDrawerTest, TheCreatedProblemTextIsTheSameWithTheOptionOnOrOff) {
  AddSet(3, true);
  Draw(true);
  const std::string on = created_.Text();
  sets_.Clear();
  AddSet(3, false);
  Draw(false);
  EXPECT_EQ(created_.Text(), on);
  EXPECT_NE(on.find(Sjis("｜")), std::string::npos);  // the notation is text
}

TEST_F(RubyDrawerTest, OffTheNotationPrintsAsTextAsAlways) {
  AddSet(4, false);
  Draw(false);
  bool raw = false;
  for (const TextOp& t : AllTexts()) raw = raw || HoldsNotation(t.text);
  EXPECT_TRUE(raw);
}

TEST_F(RubyDrawerTest, TheMarkingKeySetsAnswersWithReadings) {
  s_.rgRandom = 1;
  std::vector<AssembledSets> versions(2);
  const std::string text = Sjis(kText);
  const std::string base = Sjis("徳川家康");
  const Hole hole{1, static_cast<long long>(text.find(base)), static_cast<long long>(base.size()),
                  Sjis("徳川家康《とくがわいえやす》")};
  for (AssembledSets& v : versions) {
    NoDraws random;
    v.Append(AssembleSet(3, {hole}, {}, text, s_, random, true));
  }
  WorksheetOptions options;
  options.ruby = true;
  WorksheetDrawer(doc_, s_, options).DrawVersions(versions, created_);
  const int keyPage = doc_.PageCount() - 1;
  int readings = 0;
  for (const TextOp& t : Texts(keyPage)) {
    EXPECT_FALSE(HoldsNotation(t.text));
    if (t.text == Sjis("とくがわいえやす")) ++readings;
  }
  EXPECT_EQ(readings, 2);  // one per version's column
}

}  // namespace
}  // namespace qv
