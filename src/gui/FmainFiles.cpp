// Handlers that save and open question file sets.
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QCheckBox>
#include <filesystem>
#include <optional>
#include <string_view>

#include "Cp932Codec.h"
#include "Dialogs.h"
#include "Fmain.h"
#include "MessageBox.h"
#include "files/PathNames.h"
#include "files/QuestionFileSet.h"
#include "NativePaths.h"
#include "QuestionTextReading.h"
#include "ReplaceQuestion.h"
#include "TextPositions.h"
#include "text/AppError.h"
#include "widgets/SourceEdit.h"

namespace qv {
namespace {

const QString kSetFilter = QStringLiteral("ﾃｷｽﾄ形式(*.txt)|*.txt|すべてのﾌｧｲﾙ(*.*)|*.*");
const QColor kHoleColourOnOpen(255, 0, 0);  // clRed: the fixed colour of holes read from a file
const QString kLineBreak = QStringLiteral("\r\n");

QString FileNamePart(const SjisString& sjisPath) { return FromSjis(FileNameOfPath(sjisPath)); }

}  // namespace

void TForm1::ColourHolesReadFromFile() {
  // The text has just been loaded, with nothing to undo; the colours of the
  // holes are not undone. The last hole read is selected, which brings it on
  // screen; the holes on screen are coloured at once, the others when the
  // window is idle. A hole whose start or length is no number stops it
  // (AppError).
  const std::size_t count = Document.HoleCount();
  if (count == 0) return;
  std::vector<ByteRange> ranges;
  ranges.reserve(count);
  std::vector<std::uint32_t> colours;
  colours.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    try {
      ranges.push_back(Document.HoleRangeAt(i));
    } catch (const AppError&) {
      // The holes before it keep their colour; the error goes on to the caller.
      for (const ByteRange& range : ranges) ColourSource(range, kHoleColourOnOpen, false);
      throw;
    }
    // Kept as the view shows them, so that no later step has to read them
    // back; a hole of no length shows no colour and takes the present one.
    colours.push_back((ranges.back().length > 0 ? kHoleColourOnOpen : AnaFontColor).rgb() & 0xFFFFFFu);
  }
  ColourSource(ranges.back(), kHoleColourOnOpen, true);
  ranges.pop_back();
  ColourSourceRanges(ranges, kHoleColourOnOpen);
  HoleColours = std::move(colours);
}

void TForm1::btnFileSaveClick() {
  const QString chosen = FileDialog::getSaveFileName(this, kSetFilter, AnaFileName);
  if (chosen.isEmpty()) return;

  const SjisPath path = SjisPathOf(chosen);
  if (!path.lost.isEmpty()) {
    MessageBox::Inform(this, QStringLiteral("ファイル \"%1\" を作成できません。"
                                            "ファイル名に Shift-JIS で表せない文字 (%2) があります。")
                                 .arg(chosen, path.lost));
    return;
  }
  // A name whose text file would be its own hole or decoy file loses the text.
  const SetNameCheck nameCheck = CheckQuestionSetName(path.bytes);
  if (nameCheck != SetNameCheck::Accepted) {
    MessageBox::Inform(this, FileNamePart(path.bytes) + kLineBreak +
                                 QString::fromUtf8(SetNameRefusalText(nameCheck)));
    return;
  }
  if (FileExists(MakeFileRef(path.bytes, NativePathOfSjis)) &&
      !ConfirmReplace(this, FileNamePart(path.bytes))) {
    return;
  }

  QuestionSetContent content;
  content.text = Document.Text();
  const std::size_t holes = Document.HoleCount();
  content.holes.reserve(holes);
  Document.ForEachHole([&](const HoleEntry& e) {
    content.holes.push_back(HoleLine{e.space, e.start, e.length, e.answer});
  });
  // The decoy box's text exactly as the box holds it.
  content.decoys = WidgetTextToSjis(memFakeData->toPlainText());

  try {
    WriteQuestionFileSet(path.bytes, content, NativePathOfSjis);
  } catch (const AppError& error) {
    MessageBox::ShowError(this, error);
  }
}

void TForm1::btnFileOpenClick() {
  const QStringList names = FileDialog::getOpenFileNames(this, kSetFilter);
  if (names.isEmpty()) return;
  OpenQuestionSet(names.first());
}

void TForm1::OpenQuestionSet(const QString& chosen) {
  const SjisPath path = SjisPathOf(chosen);
  if (!path.lost.isEmpty()) {
    MessageBox::Inform(this, QStringLiteral("ファイル \"%1\" は開けません。"
                                            "ファイル名に Shift-JIS で表せない文字 (%2) があります。")
                                 .arg(chosen, path.lost));
    return;
  }

  cbBlankMode->setChecked(false);
  if (Document.HoleCount() > 0) CarryOutStartAgain(Document.StartAgain());
  LoadDecoys(SjisString());
  AnaFileName = chosen;

  try {
    const SjisString bytes = ReadQuestionText(MakeFileRef(path.bytes, NativePathOfSjis));
    const LoadedText text = QuestionTextFromBytes(bytes, chosen);
    const QString widgetText = text.widgetText ? *text.widgetText : SjisToWidgetText(text.text);
    // The confirmation view is shown once, when the holes are in place.
    LoadSourceText(text.text, widgetText, false);
    if (!text.notice.isEmpty()) MessageBox::Inform(this, text.notice);

    const QuestionFileNames files = QuestionFileNamesFor(path.bytes);
    if (const auto decoys = ReadDecoyFile(MakeFileRef(files.decoys, NativePathOfSjis))) {
      const LoadedText lines = QuestionTextFromBytes(JoinDecoyLines(*decoys), FromSjis(files.decoys));
      LoadDecoys(lines.text);
      if (!lines.notice.isEmpty()) MessageBox::Inform(this, lines.notice);
    } else {
      lbUsoNum->setText(QStringLiteral("0"));
    }

    // A hole file that needed tidying but could not be rewritten (a read-only
    // set) still gives its holes; the file is tidied at the next save.
    if (const auto read = ReadHoleFile(MakeFileRef(files.holes, NativePathOfSjis))) {
      for (const HoleLine& hole : read->holes) Document.AppendHole(hole);
      ShowHoleCount();
      ColourHolesReadFromFile();
      Document.RebuildView();
    } else {
      lbAnaNum->setText(QStringLiteral("0"));
    }
    ShowViewFromSource(widgetText);
  } catch (const AppError& error) {
    // What was read stays; a view without brackets is a copy of the text.
    ShowWholeView();
    MessageBox::ShowError(this, error);
    return;
  }

  cbBlankMode->setChecked(true);
}

}  // namespace qv
