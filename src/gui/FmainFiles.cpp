// Handlers that save and open question file sets.
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QCheckBox>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>

#include "Cp932Codec.h"
#include "Dialogs.h"
#include "Fmain.h"
#include "MessageBox.h"
#include "files/PathNames.h"
#include "files/QuestionFileSet.h"
#include "files/SjisValidity.h"
#include "NativePaths.h"
#include "ReplaceQuestion.h"
#include "TextPositions.h"
#include "widgets/SourceEdit.h"

namespace qv {
namespace {

const QString kSetFilter = QStringLiteral("ﾃｷｽﾄ形式(*.txt)|*.txt|すべてのﾌｧｲﾙ(*.*)|*.*");
const QColor kHoleColourOnOpen(255, 0, 0);  // clRed: the fixed colour of holes read from a file
const QString kLineBreak = QStringLiteral("\r\n");

QString FileNamePart(const SjisString& sjisPath) { return FromSjis(FileNameOfPath(sjisPath)); }

// A file's bytes as the Shift-JIS text of the document, and what the user
// must be told about them.
struct LoadedText {
  SjisString text;
  QString notice;  // empty for a text that is valid Shift-JIS
};

// Bytes that are valid code page 932 are taken as they are. A UTF-8 file is
// converted; anything else keeps its readable characters, and every byte that
// cannot be read becomes "?". Line breaks become CR LF either way.
//
// UTF-8 is tried first when the bytes hold characters beyond ASCII: a short
// Japanese UTF-8 text often passes as well-formed Shift-JIS (and would show
// as nonsense), while Shift-JIS text is practically never valid UTF-8, since
// most of its lead bytes are UTF-8 continuation bytes.
LoadedText TextForDocument(std::string_view bytes, const QString& shownName) {
  const Cp932Codec& codec = Cp932Codec::Instance();
  const bool beyondAscii =
      std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (!beyondAscii) return {WithCrLfLineBreaks(bytes), {}};
  const bool utf8Text = IsValidUtf8(bytes);
  if (!utf8Text && IsValidSjis(bytes)) {
    // The structural check passes unassigned code points; the codec does not.
    if (codec.Decode(bytes).ok()) return {WithCrLfLineBreaks(bytes), {}};
  }
  if (utf8Text) {
    std::string_view utf8 = bytes;
    if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);  // byte-order mark
    const EncodeResult encoded =
        codec.Encode(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    QString notice = QStringLiteral("ファイル \"%1\" は UTF-8 で書かれているため、Shift-JIS に変換して読み込みました。"
                                    "保存すると Shift-JIS で書き込まれます。")
                         .arg(shownName);
    if (!encoded.replaced.isEmpty()) {
      notice += kLineBreak + QStringLiteral("Shift-JIS で表せない文字 (%1) は「?」に置き換えました。")
                            .arg(encoded.replaced);
    }
    return {WithCrLfLineBreaks(encoded.bytes), notice};
  }
  const DecodeResult decoded = codec.Decode(bytes);
  const EncodeResult encoded = codec.Encode(decoded.text);  // U+FFFD becomes "?"
  return {WithCrLfLineBreaks(encoded.bytes),
          QStringLiteral("ファイル \"%1\" には Shift-JIS として読めない文字があります。"
                         "読めない文字は「?」で表示し、保存すると「?」になります。")
              .arg(shownName)};
}

}  // namespace

void TForm1::ColourHolesReadFromFile() {
  // One edit block for all holes: the source view lays its text out once, at
  // the end, instead of after every hole. The block's change notification
  // comes at its end, so the guard covers it too. The text has just been
  // loaded, with nothing to undo; the colours of the holes are not undone.
  struct OwnEditBlock {
    OwnEditBlock(bool& guard, QTextDocument* document)
        : guard(guard), previous(guard), document(document), cursor(document) {
      guard = true;
      document->setUndoRedoEnabled(false);
      cursor.beginEditBlock();
    }
    ~OwnEditBlock() {
      cursor.endEditBlock();
      document->setUndoRedoEnabled(true);
      guard = previous;
    }
    bool& guard;
    bool previous;
    QTextDocument* document;
    QTextCursor cursor;
  } block(EditGuard, reEdit->document());
  // Each hole's range is selected and coloured in turn, so the last hole
  // read stays selected.
  for (std::size_t i = 0; i < Document.HoleCount(); ++i) {
    ColourSource(Document.HoleRangeAt(i), kHoleColourOnOpen, i + 1 == Document.HoleCount());
  }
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
  for (std::size_t i = 0; i < holes; ++i) {
    content.holes.push_back(HoleLine{Document.slAnaSpace()[i], Document.slAnaStart()[i],
                                     Document.slAnaLength()[i], Document.slAnaText()[i]});
  }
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
    const LoadedText text = TextForDocument(bytes, chosen);
    // The confirmation view is shown once, when the holes are in place.
    LoadSourceText(text.text, false);
    if (!text.notice.isEmpty()) MessageBox::Inform(this, text.notice);

    const QuestionFileNames files = QuestionFileNamesFor(path.bytes);
    if (const auto decoys = ReadDecoyFile(MakeFileRef(files.decoys, NativePathOfSjis))) {
      const LoadedText lines = TextForDocument(JoinDecoyLines(*decoys), FromSjis(files.decoys));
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
    ShowWholeView();
  } catch (const AppError& error) {
    // What was read stays; a view without brackets is a copy of the text.
    ShowWholeView();
    MessageBox::ShowError(this, error);
    return;
  }

  cbBlankMode->setChecked(true);
}

}  // namespace qv
