/*
 * Lays worksheets out on a PreviewSurface, a question sheet and then an answer sheet, and fills
 * the created-problem text on the way. ViewsOf pairs the lists of the sets, StartPages fixes the
 * page limits, and DrawSheet goes through the sentence, lines and choices of each set. Their rows
 * go through DrawRows, which changes page until the block's list is empty. Between these steps y_
 * holds the next drawing position, frameOpen_ a question frame left open at a page end, and mark_
 * the version letter for the header. StartPages has to run before DrawSheet, which relies on its
 * limits.
 */
#include "builder/WorksheetDrawer.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "builder/MarkingKey.h"
#include "builder/PageArithmetic.h"
#include "builder/PreviewDocument.h"
#include "builder/RubyAssembly.h"
#include "builder/Versions.h"
#include "text/AppError.h"
#include "text/SjisConstants.h"

namespace qv {
namespace {

// Adds in long long and clamps, so that extreme margins or pitches cannot overflow an int
// coordinate.
int Add(long long a, long long b) { return ClampToInt(a + b); }

// Choice frames stand this far outside the text on the left, right and top.
constexpr int kFrameGap = 20;
constexpr int kFramePenWidth = 3;
constexpr int kPrintNumberHeight = 30;
constexpr int kNameBoxHeight = 60;

// The font of the sheet's text: its cell is the width of a column.
FontSpec BodyFont(const WorksheetSettings& settings) {
  FontSpec font;
  font.name = settings.PrnFontName;
  font.height = PreviewDocument::FontHeightForPoints(settings.PrnFontSize);
  return font;
}

}  // namespace

SjisString JoinChoices(const std::vector<SjisString>& choices, std::size_t blanks) {
  SjisString line;
  const SjisString gap(blanks, ' ');
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (i > 0) line += gap;
    line += choices[i];
  }
  return line;
}

// With number 12 and mark "A" the text is the prefix followed by "12-A"; with the number off it is
// "A" alone. An empty result tells DrawHeader to leave out the number line.
SjisString HeaderNumberText(const WorksheetSettings& settings, const SjisString& versionMark) {
  SjisString text;
  if (settings.PrintNumOn == 1) {
    text = SjisString(sjis::kPrintNumberPrefix) + DecimalText(settings.PrnNum);
    if (!versionMark.empty()) text += "-";
  }
  return text + versionMark;
}

// The offsets hold only for a line JoinChoices made with the same number of blanks. Choices of 4
// and 6 bytes with 2 blanks give the spans [0, 4) and [6, 12).
std::vector<KeepSpan> ChoiceSpans(const std::vector<SjisString>& choices, std::size_t blanks) {
  std::vector<KeepSpan> spans;
  std::size_t at = 0;
  for (const SjisString& choice : choices) {
    spans.push_back({at, at + choice.size()});
    at += choice.size() + blanks;
  }
  return spans;
}

// The spans are read off the joined text as it grows and not from the sizes of the choices, so
// they stay right whatever length RubyLineOf gives a choice. A null spans skips them.
RubyLine JoinRubyChoices(const std::vector<SjisString>& choices, std::size_t blanks,
                         std::vector<KeepSpan>* spans) {
  RubyLine line;
  const RubyLine gap{SjisString(blanks, ' '), {}};
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (i > 0) line.Append(gap);
    const std::size_t begin = line.text.size();
    line.Append(RubyLineOf(choices[i]));
    if (spans) spans->push_back({begin, line.text.size()});
  }
  return line;
}

int BodyOffset(bool printNumberOn, bool nameBoxOn) {
  if (printNumberOn && nameBoxOn) return 140;
  if (nameBoxOn) return 92;
  if (printNumberOn) return 46;
  return 0;
}

// At the largest 32-bit value the number stays as it is, since adding 1 would overflow.
std::int32_t PrintNumberAfterPreview(std::int32_t prnNum, bool printedFlag) {
  if (!printedFlag || prnNum == std::numeric_limits<std::int32_t>::max()) return prnNum;
  return prnNum + 1;
}

// surface_ is bound to *columns_ for a vertical sheet, so columns_ has to be declared before
// surface_ in the class: members are initialized in order of declaration, not in the order written
// here.
WorksheetDrawer::WorksheetDrawer(PreviewSurface& surface, const WorksheetSettings& settings,
                                 const WorksheetOptions& options)
    : columns_(options.vertical ? std::make_unique<ColumnSurface>(surface, BodyFont(settings)) : nullptr),
      surface_(columns_ ? *columns_ : surface),
      settings_(settings),
      options_(options) {}

void WorksheetDrawer::Run(const AssembledSets& sets, CreatedText& created) {
  DrawDocument(sets, created);
  surface_.ShowPreviewModal();
}

// Each view's ruby points into sets, or is null when the set has no readings, so sets must outlive
// the views and keep its slRuby unchanged.
std::vector<WorksheetDrawer::SetView> WorksheetDrawer::ViewsOf(const AssembledSets& sets) {
  std::vector<SetView> views;
  views.reserve(sets.SetCount());
  for (std::size_t i = 0; i < sets.SetCount(); ++i) {
    if (i >= sets.slChoiceLine.size()) {
      throw AppError::IndexOutOfRange(static_cast<long long>(i));
    }
    views.push_back({sets.patterns[i], sets.QuestionLines(i), sets.AnswerLines(i), sets.slChoiceLine[i],
                     i < sets.slRuby.size() ? &sets.slRuby[i] : nullptr});
  }
  return views;
}

void WorksheetDrawer::DrawDocument(const AssembledSets& sets, CreatedText& created) {
  // Pair the working lists by set first, so lists out of step fail before the
  // document or the created-problem text is touched.
  const std::vector<SetView> views = ViewsOf(sets);

  created.Clear();
  frameOpen_ = false;
  // A single worksheet carries no version letter, so none may be left for HeaderNumberText to
  // print.
  mark_.clear();
  StartPages();

  DrawSheet(Sheet::Question, views, created);
  surface_.NewPage();
  DrawSheet(Sheet::Answer, views, created);
  surface_.EndDocument();
}

void WorksheetDrawer::StartPages() {
  // The margins on the surface are ten times the settings: a MarginTop of 15 becomes 150. The
  // factor is a long long, so a huge setting is clamped and does not overflow.
  surface_.TopMargin = ClampToInt(10LL * settings_.MarginTop);
  surface_.BottomMargin = ClampToInt(10LL * settings_.MarginBottom);
  surface_.LeftMargin = ClampToInt(10LL * settings_.MarginLeft);
  surface_.RightMargin = ClampToInt(10LL * settings_.MarginRight);
  surface_.StartDocument();

  left_ = surface_.LeftMargin;
  right_ = Add(surface_.PaperWidth(), -static_cast<long long>(surface_.RightMargin));
  top_ = surface_.TopMargin;
  bottom_ = Add(surface_.PaperHeight(), -static_cast<long long>(surface_.BottomMargin));
  pitch_ = settings_.LinePitch;
}

void WorksheetDrawer::DrawHeader() {
  PreviewCanvas& canvas = surface_.Canvas();
  canvas.SetFontStyleRegular();
  canvas.SetFontName(SjisString(sjis::kFontGothic));
  canvas.SetFontColor(kBlack);
  canvas.SetBrushClear();
  canvas.SetFontHeight(kPrintNumberHeight);
  const SjisString number = HeaderNumberText(settings_, mark_);
  const bool numberLineOn = !number.empty();
  const bool nameBoxOn = settings_.NameBoxOn == 1;
  if (numberLineOn) surface_.DrawText(left_, top_, number);
  surface_.Canvas().SetFontHeight(kNameBoxHeight);
  if (nameBoxOn) {
    surface_.DrawTextRight(right_, Add(top_, kNameBoxOffset), SjisString(sjis::kNameBox));
  }
  surface_.SetFontSize(settings_.PrnFontSize);
  // The text starts lower the more of the header is shown: with top_ at 150 and both parts on, y_
  // becomes 290. A version letter alone counts as a number line.
  y_ = Add(top_, BodyOffset(numberLineOn, nameBoxOn));
}

// A continuation page has no header, so its rows start at top_ itself, without the BodyOffset that
// DrawHeader adds.
void WorksheetDrawer::ChangePage() {
  surface_.NewPage();
  y_ = top_;
  surface_.SetFontSize(settings_.PrnFontSize);
}

const SjisString& WorksheetDrawer::SentenceFor(int pattern) const {
  if (pattern == 1 || pattern == 2) return settings_.QSentence1;
  if (pattern == 3) return settings_.QSentence2;
  return settings_.QSentence3;
}

void WorksheetDrawer::DrawSheet(Sheet sheet, const std::vector<SetView>& sets,
                                CreatedText& created) {
  const bool question = sheet == Sheet::Question;
  DrawHeader();
  for (const SetView& set : sets) {
    const std::vector<SjisString>& lines = question ? set.questionLines : set.answerLines;
    // Instruction sentence, always in the gothic face.
    surface_.SetFontName(SjisString(sjis::kFontGothic));
    // This may change the page, so it comes before the sentence is drawn. The font name is already
    // set by then, because TypesetRowCount is given no font and the row count depends on the face.
    if (options_.typeset) KeepSentenceWithText(SentenceFor(set.pattern), !lines.empty());
    DrawBlock({SentenceFor(set.pattern)}, false, sheet);
    surface_.SetFontName(settings_.PrnFontName);

    // The created-problem text keeps the notation as it is: it is text.
    created.AddBlock(question ? sjis::kMarkerQuestionText : sjis::kMarkerAnswerText, lines);
    if (options_.ruby) {
      DrawRubyBlock(RubyLinesOf(set, sheet), false, sheet);
    } else {
      DrawBlock(lines, false, sheet);
    }

    if (HasChoices(set.pattern)) {
      const std::size_t blanks = question ? 2 : 3;
      SjisString choiceLine = JoinChoices(set.choices, blanks);
      // The line is copied into the created-problem text here, before the plain branch below moves
      // it into DrawBlock.
      created.AddBlock(question ? sjis::kMarkerQuestionChoices : sjis::kMarkerAnswerChoices,
                       {choiceLine});
      y_ = Add(y_, pitch_);
      if (options_.ruby) {
        Typesetting typesetting;
        // The spans must be offsets of the joined ruby text, so they are collected while it is
        // built; ChoiceSpans would count the bytes of the original choices.
        RubyLine rubyChoices = JoinRubyChoices(set.choices, blanks, &typesetting.headKeep);
        DrawRubyBlock({std::move(rubyChoices)}, true, sheet, std::move(typesetting));
      } else {
        DrawBlock({std::move(choiceLine)}, true, sheet, {ChoiceSpans(set.choices, blanks)});
      }
      y_ = Add(y_, 2LL * pitch_);
    } else {
      y_ = Add(y_, pitch_);
    }
  }
}

// Counts the sentence's rows plus the first row of text after it. With two sentence rows, y_ at
// 100 and a pitch of 50, the last of the three rows starts at 200, and the page changes if that is
// past bottom_. At the top of a page nothing is gained by changing, so a sentence too long for a
// page does not leave an empty one behind.
void WorksheetDrawer::KeepSentenceWithText(const SjisString& sentence, bool textFollows) {
  const long long rows = surface_.TypesetRowCount(sentence, left_, right_) + (textFollows ? 1 : 0);
  const long long lastRowY = y_ + (rows - 1) * static_cast<long long>(pitch_);
  if (lastRowY > bottom_ && y_ > top_) ChangePage();
}

// The list and the typesetting are the function's own copies and are captured by reference: each
// pass takes off the rows it drew, and what is left, with its spans, goes on to the next page.
void WorksheetDrawer::DrawBlock(std::vector<SjisString> list, bool choiceBlock, Sheet sheet,
                                Typesetting typesetting) {
  DrawRows(choiceBlock, sheet, [&](int rowsBottom) {
    y_ = options_.typeset
             ? surface_.DrawTypesetLines(list, typesetting, left_, right_, y_, rowsBottom, pitch_)
             : surface_.DrawWrappedLines(list, left_, right_, y_, bottom_, pitch_, 0);
    return list.empty();
  });
}

void WorksheetDrawer::DrawRubyBlock(std::vector<RubyLine> list, bool choiceBlock, Sheet sheet,
                                    Typesetting typesetting) {
  DrawRows(choiceBlock, sheet, [&](int rowsBottom) {
    y_ = surface_.DrawRubyLines(list, options_.typeset ? &typesetting : nullptr, left_, right_, y_,
                                options_.typeset ? rowsBottom : bottom_, pitch_);
    return list.empty();
  });
}

// Runs drawRows once per page. The callback must move y_ past the rows it drew and return true
// once nothing is left; only that ends the loop.
void WorksheetDrawer::DrawRows(bool choiceBlock, Sheet sheet, const std::function<bool(int rowsBottom)>& drawRows) {
  // Typeset choice rows end by the bottom limit, so that their frame does.
  const bool rowsInside = options_.typeset && choiceBlock;
  // The limit applies to where a row starts, so it is moved up by one pitch: with bottom_ at 2800
  // and a pitch of 60, the last row may start at 2740. A negative pitch counts as 0, so that it
  // cannot push the limit below bottom_.
  const int rowsBottom = rowsInside ? Add(bottom_, -static_cast<long long>(std::max(pitch_, 0))) : bottom_;
  // The test against top_ keeps a page too short for even one inside row from being left empty.
  if (y_ > bottom_ || (rowsInside && y_ > rowsBottom && y_ > top_)) ChangePage();
  for (;;) {
    const int y1 = y_;
    const bool done = drawRows(rowsBottom);
    // The frame needs the y_ this pass ended on and belongs to the current page, so it is drawn
    // before ChangePage resets both.
    if (choiceBlock) DrawChoiceFrame(sheet, y1, !done);
    if (done) return;
    ChangePage();
  }
}

std::vector<RubyLine> WorksheetDrawer::RubyLinesOf(const SetView& set, Sheet sheet) {
  const bool question = sheet == Sheet::Question;
  if (set.ruby) {
    const std::vector<RubyLine>& assembled = question ? set.ruby->questionLines : set.ruby->answerLines;
    // An empty list counts as missing readings and falls through to the plain lines.
    if (!assembled.empty()) return assembled;
  }
  // Lists filled without the readings: the lines' own notation, holes unknown.
  std::vector<RubyLine> lines;
  for (const SjisString& line : question ? set.questionLines : set.answerLines) lines.push_back(RubyLineOf(line));
  return lines;
}

void WorksheetDrawer::Line(int x1, int y1, int x2, int y2) {
  PreviewCanvas& canvas = surface_.Canvas();
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}

// y1 is where this page's choice rows began and y_ where they ended. Answer frames are closed on
// every page and leave frameOpen_ alone. A question frame over two pages gets its top and sides on
// the first and sets frameOpen_; the second adds sides and bottom and clears it.
void WorksheetDrawer::DrawChoiceFrame(Sheet sheet, int y1, bool continues) {
  surface_.SetPenColor(kBlack);
  surface_.SetPenWidth(kFramePenWidth);
  const int l = Add(left_, -kFrameGap);
  const int r = Add(right_, kFrameGap);
  const int top = Add(y1, -kFrameGap);
  if (sheet == Sheet::Answer) {
    // Typeset, a frame split over pages ends at the bottom limit.
    surface_.DrawFrame(l, r, top, options_.typeset && continues ? bottom_ : y_);
  } else if (continues) {
    // Open at the bottom: the choices go on at the top of the next page.
    Line(l, top, r, top);
    Line(l, top, l, bottom_);
    Line(r, top, r, bottom_);
    frameOpen_ = true;
  } else if (frameOpen_) {
    // The last part of a frame begun on an earlier page: open at the top.
    Line(l, top, l, y_);
    Line(r, top, r, y_);
    Line(l, y_, r, y_);
    frameOpen_ = false;
  } else {
    surface_.DrawFrame(l, r, top, y_);
  }
}

// ---- Several versions ----------------------------------------------------

void WorksheetDrawer::DrawVersions(const std::vector<AssembledSets>& versions, CreatedText& created) {
  // A single version is drawn as a plain worksheet, with no letter, heading or marking key. An
  // empty list gives a document without sets.
  if (versions.size() <= 1) {
    static const AssembledSets kNoSets;
    DrawDocument(versions.empty() ? kNoSets : versions.front(), created);
    return;
  }
  std::vector<std::vector<SetView>> views;
  views.reserve(versions.size());
  // Views are taken of all versions before created is cleared or a page started, so that a later
  // version with lists out of step throws while nothing is drawn yet.
  for (const AssembledSets& version : versions) views.push_back(ViewsOf(version));
  const MarkingKey key = MakeMarkingKey(versions);

  created.Clear();
  frameOpen_ = false;
  StartPages();
  for (std::size_t v = 0; v < views.size(); ++v) {
    if (v > 0) surface_.NewPage();
    // The letter is set before both sheets, because DrawHeader reads it for the question sheet and
    // again for the answer sheet.
    mark_ = VersionLetter(v);
    created.AddLine(VersionHeading(v));
    DrawSheet(Sheet::Question, views[v], created);
    surface_.NewPage();
    DrawSheet(Sheet::Answer, views[v], created);
  }
  mark_.clear();
  surface_.NewPage();
  // The key comes last, on a new page of its own, within the same limits StartPages set for the
  // sheets.
  MarkingKeyDrawer(surface_, settings_, KeyPageArea{left_, right_, top_, bottom_}, options_.ruby).Draw(key);
  surface_.EndDocument();
}

void WorksheetDrawer::RunVersions(const std::vector<AssembledSets>& versions, CreatedText& created) {
  DrawVersions(versions, created);
  surface_.ShowPreviewModal();
}

}  // namespace qv
