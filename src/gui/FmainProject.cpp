// Handlers that save and open projects.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <filesystem>

#include "Cp932Codec.h"
#include "Dialogs.h"
#include "Fmain.h"
#include "MessageBox.h"
#include "NativePaths.h"
#include "ReplaceQuestion.h"
#include "files/PathNames.h"
#include "files/ProjectFile.h"
#include "files/TextFile.h"
#include "text/AppError.h"

namespace qv {
namespace {

// The first entry really lacks its closing parenthesis; projects have always
// been offered under this text.
const QString kProjectFilter =
    QStringLiteral("ﾌﾟﾛｼﾞｪｸﾄ形式(*.prj|*.prj|すべてのﾌｧｲﾙ(*.*)|*.*");

// The refusal for a file name that code page 932 cannot hold.
QString UnrepresentablePathText(const QString& path, const char* what) {
  return QStringLiteral("ファイル名 \"%1\" はShift-JISで表せない文字を含むため、%2")
      .arg(path, QString::fromUtf8(what));
}

// A project read into the window: through the controls, so that each box
// converts its own text as when the user types.
class WindowProjectTarget : public ProjectTarget {
 public:
  explicit WindowProjectTarget(TForm1& form) : form_(form) {}

  void ClearRows() override {
    form_.Selection.ClearRows();
    form_.SelectLostPaths.clear();
    form_.ShowSelection();
  }
  void SetFontName(const SjisString& name) override {
    form_.SetPrintFont(name, form_.Settings.PrnFontSize);
  }
  void SetFontSize(std::int32_t points) override {
    form_.SetPrintFont(form_.Settings.PrnFontName, points);
  }
  void SetBoxText(int box, const SjisString& text) override {
    if (QLineEdit* edit = Box(box)) edit->setText(FromSjis(text));
  }
  void SetSentence(int index, const SjisString& text) override {
    QLineEdit* sentences[] = {form_.edQSentence1, form_.edQSentence2, form_.edQSentence3};
    if (index >= 0 && index < kProjectSentenceCount) sentences[index]->setText(FromSjis(text));
  }
  void AddRow(const SjisString& path, const SjisString& digit) override {
    form_.Selection.AddRow(path, digit);
    form_.SelectLostPaths.emplace_back();
  }

 private:
  QLineEdit* Box(int box) const {
    switch (box) {
      case kBoxRowPitch: return form_.edRowSize;
      case kBoxTop: return form_.edTopMargin;
      case kBoxBottom: return form_.edBottomMargin;
      case kBoxLeft: return form_.edLeftMargin;
      case kBoxRight: return form_.edRightMargin;
      default: return nullptr;
    }
  }

  TForm1& form_;
};

}  // namespace

void TForm1::btnProjectSaveClick() {
  if (Selection.empty()) return;
  // A path stored with "?" in place of what the code page cannot hold would
  // name another file when the project is opened again.
  for (const QString& lost : SelectLostPaths) {
    if (lost.isEmpty()) continue;
    MessageBox::Beep();
    MessageBox::Inform(this, UnrepresentablePathText(lost, "プロジェクトに保存できません。"));
    return;
  }

  const QString chosen = FileDialog::getSaveFileName(this, kProjectFilter, PrjFileName);
  if (chosen.isEmpty()) return;
  const SjisPath chosenSjis = SjisPathOf(chosen);
  if (!chosenSjis.lost.isEmpty()) {
    MessageBox::Beep();
    MessageBox::Inform(this, UnrepresentablePathText(chosen, "プロジェクトを保存できません。"));
    return;
  }

  // Only the chosen name itself is asked about; the file written is its
  // ".prj" sibling, which is replaced without a question.
  if (QFile::exists(chosen) && !ConfirmReplace(this, FromSjis(FileNameOfPath(chosenSjis.bytes)))) {
    return;
  }

  ProjectContent content;
  content.fontName = Settings.PrnFontName;
  content.fontSize = Settings.PrnFontSize;
  const QLineEdit* boxes[kProjectBoxCount] = {edRowSize, edTopMargin, edBottomMargin, edLeftMargin,
                                              edRightMargin};
  for (int i = 0; i < kProjectBoxCount; ++i) {
    content.boxTexts[static_cast<std::size_t>(i)] = ToSjis(boxes[i]->text());
  }
  const QLineEdit* sentences[kProjectSentenceCount] = {edQSentence1, edQSentence2, edQSentence3};
  for (int i = 0; i < kProjectSentenceCount; ++i) {
    content.sentences[static_cast<std::size_t>(i)] = ToSjis(sentences[i]->text());
  }
  content.rows.reserve(Selection.size());
  for (std::size_t row = 0; row < Selection.size(); ++row) {
    content.rows.push_back({Selection.slSelectFile()[row], Selection.lbSelectAP()[row]});
  }

  try {
    WriteProjectFile(chosenSjis.bytes, content, NativePathOfSjis);
  } catch (const AppError& error) {
    MessageBox::ShowError(this, error);
  }
}

void TForm1::btnProjectOpenClick() {
  const QStringList chosen = FileDialog::getOpenFileNames(this, kProjectFilter);
  if (chosen.isEmpty()) return;
  OpenProject(chosen.first());
}

void TForm1::OpenProject(const QString& chosen) {
  PrjFileName = chosen;

  // The file is opened by the dialog's own path; messages name it in Shift-JIS.
  const FileRef file{NativePathOfText(PrjFileName), ToSjis(PrjFileName)};
  WindowProjectTarget target(*this);
  try {
    ReadProjectFile(file, target);
  } catch (const AppError& error) {
    // What was applied before the failure stays; the list boxes show it.
    ShowSelection();
    MessageBox::ShowError(this, error);
    return;
  }
  ShowSelection();
}

}  // namespace qv
