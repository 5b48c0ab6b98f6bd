#pragma once
// Lays the assembled sets out on pages and draws them through the preview
// component: the question sheet, then the answer sheet on a new page, each
// opening with the header (print number, name box) and followed set by set by
// the instruction sentence, the text and, for patterns 1 to 3, the framed
// choice line. The created-problem text is written as the blocks are drawn.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "builder/AssembledSets.h"
#include "builder/ColumnSurface.h"
#include "builder/CreatedText.h"
#include "builder/PreviewSurface.h"
#include "builder/TypesetWrap.h"
#include "shell/WorksheetOptions.h"
#include "shell/WorksheetSettings.h"
#include "text/Sjis.h"

namespace qv {

// True for the patterns that have a choice line (1 to 3).
constexpr bool HasChoices(int pattern) { return pattern >= 1 && pattern <= 3; }

// The choices joined by `blanks` half-width blanks: 2 on the question sheet, 3
// on the answer sheet.
SjisString JoinChoices(const std::vector<SjisString>& choices, std::size_t blanks);
// Where each choice stands in JoinChoices(choices, blanks).
std::vector<KeepSpan> ChoiceSpans(const std::vector<SjisString>& choices, std::size_t blanks);
// The choice line with readings: the choices' notation set as readings, and
// where each choice stands in it.
RubyLine JoinRubyChoices(const std::vector<SjisString>& choices, std::size_t blanks,
                         std::vector<KeepSpan>* spans = nullptr);

// The text at the header's top left: "問題No." with the print number when it
// is printed, then the version mark of a worksheet in several versions
// ("問題No.5-A", or "A" alone); empty when there is neither.
SjisString HeaderNumberText(const WorksheetSettings& settings, const SjisString& versionMark);

// Page positions of the header relative to the top margin.
inline constexpr int kNameBoxOffset = 30;
// Where the body begins below the top margin.
int BodyOffset(bool printNumberOn, bool nameBoxOn);

class WorksheetDrawer {
 public:
  // With options.vertical, every sheet is set in columns from right to left
  // (ColumnSurface): the same layout on the page turned.
  // With options.typeset, rows follow the Japanese line-breaking rules, brackets
  // and choices stay whole, an instruction sentence stays on the page of the
  // first row of its text, and choice rows and frames stay above the bottom
  // limit. Without it the pages are as they have always been.
  WorksheetDrawer(PreviewSurface& surface, const WorksheetSettings& settings,
                  const WorksheetOptions& options = {});

  // Set i is drawn from entry i of every working list; a pattern other than 1
  // to 3 is drawn as free writing (no choice block). When the lists are out of
  // step, AppError::IndexOutOfRange is thrown before anything is drawn.
  //
  // Empties `created`, draws the whole document (question sheet, new page,
  // answer sheet), records the created-problem text and ends the document.
  // Does not show it.
  void DrawDocument(const AssembledSets& sets, CreatedText& created);

  // DrawDocument, then ShowPreviewModal. Returns when the preview window has
  // been closed; the caller then advances the print number if OnPrint was
  // called, and enables the copy button when `created` is not empty.
  void Run(const AssembledSets& sets, CreatedText& created);

  // Several versions of the worksheet in one document: for each version its
  // question sheet and its answer sheet, each version from a new page and each
  // header marked with the version's letter; then the marking key on a page of
  // its own. The created-problem text holds the versions one after another,
  // each opened by "【A版】" and so on. One version is DrawDocument exactly.
  void DrawVersions(const std::vector<AssembledSets>& versions, CreatedText& created);
  // DrawVersions, then ShowPreviewModal.
  void RunVersions(const std::vector<AssembledSets>& versions, CreatedText& created);

 private:
  enum class Sheet { Question, Answer };

  // One set's entries of the working lists, taken out before drawing.
  struct SetView {
    int pattern = 4;
    std::vector<SjisString> questionLines;
    std::vector<SjisString> answerLines;
    std::vector<SjisString> choices;
    const RubySheets* ruby = nullptr;  // the lines with readings, when assembled
  };

  static std::vector<SetView> ViewsOf(const AssembledSets& sets);
  // Margins, StartDocument and the limits of the page.
  void StartPages();
  void DrawSheet(Sheet sheet, const std::vector<SetView>& sets, CreatedText& created);
  void DrawHeader();
  void ChangePage();
  void DrawBlock(std::vector<SjisString> list, bool choiceBlock, Sheet sheet,
                 Typesetting typesetting = {});
  // DrawBlock for lines with readings.
  void DrawRubyBlock(std::vector<RubyLine> list, bool choiceBlock, Sheet sheet, Typesetting typesetting = {});
  // The page loop of a block: drawRows(rowsBottom) draws what fits and says
  // whether the block is done.
  void DrawRows(bool choiceBlock, Sheet sheet, const std::function<bool(int rowsBottom)>& drawRows);
  // The set's text as drawn with readings on.
  static std::vector<RubyLine> RubyLinesOf(const SetView& set, Sheet sheet);
  // Typeset: a new page before an instruction sentence when it and the first
  // row of its text (if any) do not fit on this one.
  void KeepSentenceWithText(const SjisString& sentence, bool textFollows);
  void DrawChoiceFrame(Sheet sheet, int y1, bool continues);
  void Line(int x1, int y1, int x2, int y2);
  const SjisString& SentenceFor(int pattern) const;

  // The turned page of vertical sheets; the drawer draws on it instead.
  std::unique_ptr<ColumnSurface> columns_;
  PreviewSurface& surface_;
  const WorksheetSettings& settings_;
  const WorksheetOptions options_;
  int left_ = 0, right_ = 0, top_ = 0, bottom_ = 0, pitch_ = 0;
  int y_ = 0;
  bool frameOpen_ = false;
  SjisString mark_;  // the version's letter in the header; empty with one version
};

// The print number after a preview: one more when a page was printed from it
// (however many), unchanged otherwise; it stays at the largest 32-bit value
// instead of running over.
std::int32_t PrintNumberAfterPreview(std::int32_t prnNum, bool printedFlag);

}  // namespace qv
