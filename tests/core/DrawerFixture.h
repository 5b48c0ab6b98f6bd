#pragma once
// The drawer's tests: working lists filled set by set, drawn with the
// fixed-width measurer on the default settings (margins 30 mm on A4, pitch 60,
// both header items on), and the pages read back as texts and line segments.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <variant>
#include <vector>

#include "FixedWidthMeasurer.h"
#include "builder/AssembledSets.h"
#include "builder/CreatedText.h"
#include "builder/PreviewDocument.h"
#include "shell/WorksheetSettings.h"

namespace qv::test {

using Seg = std::array<int, 4>;  // x1, y1, x2, y2

inline constexpr int kLeft = 300, kRight = 1800, kTop = 300, kBottom = 2670, kPitch = 60;
inline constexpr int kFrameL = kLeft - 20, kFrameR = kRight + 20;

class DrawerFixture : public ::testing::Test {
 protected:
  DrawerFixture() : s_(WorksheetSettings::Defaults()) {
    s_.QSentence1 = "S1";
    s_.QSentence2 = "S2";
    s_.QSentence3 = "S3";
  }

  // Appends one set to the working lists, keeping them in step.
  void Add(int pattern, const std::vector<std::string>& question,
           const std::vector<std::string>& answer, std::vector<std::string> choices = {}) {
    ASSERT_EQ(question.size(), answer.size());
    sets_.slQuestionText.insert(sets_.slQuestionText.end(), question.begin(), question.end());
    sets_.slAnswerText.insert(sets_.slAnswerText.end(), answer.begin(), answer.end());
    sets_.slSetLineStart.push_back(sets_.slSetLineStart.back() + question.size());
    sets_.slChoiceLine.push_back(std::move(choices));
    sets_.slAnswerKey.emplace_back();
    sets_.patterns.push_back(pattern);
  }

  std::vector<TextOp> Texts(int page) const {
    std::vector<TextOp> out;
    for (const DrawOp& op : doc_.Pages().at(page).ops) {
      if (const auto* t = std::get_if<TextOp>(&op)) out.push_back(*t);
    }
    return out;
  }

  std::vector<Seg> Segs(int page) const {
    std::vector<Seg> out;
    for (const DrawOp& op : doc_.Pages().at(page).ops) {
      if (const auto* l = std::get_if<LineOp>(&op)) out.push_back({l->x1, l->y1, l->x2, l->y2});
    }
    return out;
  }

  // DrawFrame's path from (L, y1) round to (L, y1).
  static std::vector<Seg> ClosedFrame(int y1, int y2) {
    return {{kFrameL, y1, kFrameR, y1}, {kFrameR, y1, kFrameR, y2},
            {kFrameR, y2, kFrameL, y2}, {kFrameL, y2, kFrameL, y1}};
  }

  FixedWidth m_;
  PreviewDocument doc_{m_};
  WorksheetSettings s_;
  AssembledSets sets_;
  CreatedText created_;
};

}  // namespace qv::test
