// Handlers that build the worksheet, preview and print it, and copy its text.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "Cp932Codec.h"
#include "Fmain.h"
#include "MessageBox.h"
#include "NativePaths.h"
#include "builder/Assembler.h"
#include "builder/Versions.h"
#include "builder/WorksheetDrawer.h"
#include "files/PathNames.h"
#include "files/ProjectFile.h"

namespace qv {
namespace {

// Native paths of the Shift-JIS paths the builder opens. A row whose path held
// characters code page 932 has no place for is kept in the list with "?" in
// their place; its files are found under the names the open dialog gave.
class NativePaths {
 public:
  NativePaths(const SelectionList& selection, const std::vector<QString>& lostPaths) {
    const std::vector<SjisString>& paths = selection.slSelectFile();
    for (std::size_t i = 0; i < paths.size() && i < lostPaths.size(); ++i) {
      const QString& original = lostPaths[i];
      if (original.isEmpty() || Cp932Codec::Instance().Encode(original).bytes != paths[i]) continue;
      lost_[paths[i]] = original;
      for (const char* extension : {".uso", ".txt"}) {
        lost_[SiblingPath(paths[i], extension)] = SiblingOf(original, QString::fromLatin1(extension));
      }
    }
  }

  std::filesystem::path operator()(std::string_view path) const {
    const auto found = lost_.find(path);
    return found != lost_.end() ? NativePathOfText(found->second) : NativePathOfSjis(path);
  }

 private:
  // The same rule as SiblingPath: folder, file name up to its first ".", then
  // the extension. The characters that became "?" are neither separators nor
  // dots, so both paths split alike.
  static QString SiblingOf(const QString& path, const QString& extension) {
    const qsizetype nameStart =
        std::max({path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')),
                  path.lastIndexOf(QLatin1Char(':'))}) + 1;
    const qsizetype dot = path.indexOf(QLatin1Char('.'), nameStart);
    return (dot < 0 ? path : path.left(dot)) + extension;
  }

  std::map<SjisString, QString, std::less<>> lost_;
};

// The rows of the selection list as the builder reads them: the hole file's
// path with the row's pattern digit.
std::vector<SelectedSet> RowsOf(const SelectionList& selection) {
  const std::vector<SjisString>& paths = selection.slSelectFile();
  const std::vector<SjisString>& digits = selection.lbSelectAP();
  std::vector<SelectedSet> rows;
  rows.reserve(paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // The lists are kept in step; a missing digit fails the number conversion.
    rows.push_back({paths[i], i < digits.size() ? digits[i] : SjisString()});
  }
  return rows;
}

}  // namespace

// Relative rows come only from a project (the open dialog gives full paths),
// and only from the one opened last: opening another replaces the rows.
std::filesystem::path TForm1::ProjectFolder() const {
  if (PrjFileName.isEmpty()) return {};
  return NativePathOfText(PrjFileName).parent_path();
}

bool TForm1::AssembleSelection(const WorksheetSettings& settings, std::vector<AssembledSets>& versions) {
  try {
    // Every selected set is read and assembled before anything is made of
    // them. A set over its limit, or one whose files are gone, stops here with
    // its message; the created-problem text, the copy button and the print
    // number keep what the last preview left. With several versions each is
    // its own assembly, drawn on from the same random source.
    const VersionsOutcome outcome =
        AssembleVersions(RowsOf(Selection), settings, Options.versions, *Random,
                         ProjectSetPaths(ProjectFolder(), NativePaths(Selection, SelectLostPaths)), versions,
                         Options.ruby);
    if (outcome.failure) {
      MessageBox::Beep();
      MessageBox::Inform(this, ErrorText(outcome.failure->Message()));
      return false;
    }
    if (outcome.collapse != VersionsCollapse::None) {
      MessageBox::Inform(this, QString::fromUtf8(CollapseNotice(outcome.collapse)));
    }
  } catch (const AppError& error) {
    // A hole file with a field that is no whole number, or a file that cannot
    // be read.
    MessageBox::ShowError(this, error);
    return false;
  }
  return true;
}

void TForm1::btnPreviewClick() {
  PrintedFlag = false;
  const WorksheetSettings settings = CurrentSettings();
  if (!AssembleSelection(settings, Worksheet)) return;
  try {
    // Second phase: the sheets (of every version, with the marking key) are
    // drawn into plPrev1, then the preview window runs modally; plPrev1Print is
    // called from inside its loop.
    WorksheetDrawer(*plPrev1, settings, Options).RunVersions(Worksheet, Created);
  } catch (const AppError& error) {
    MessageBox::ShowError(this, error);
    return;
  }

  // The preview window has closed. The number advances once per preview from
  // which anything was printed and shows in its box even while the box is
  // greyed out; the box's change handler stores it in Settings.PrnNum.
  if (PrintedFlag) {
    edPrnNum->setText(QString::number(PrintNumberAfterPreview(Settings.PrnNum, PrintedFlag)));
  }
  memPrev->setPlainText(FromSjis(Created.Text()));
  btnCpyClipB->setEnabled(!Created.Empty());
}

void TForm1::plPrev1Print(int) { PrintedFlag = true; }

void TForm1::btnCpyClipBClick() {
  // The memo holds one paragraph per line; the text keeps its CR LF line ends,
  // the last line's included, on the clipboard.
  QString text = memPrev->toPlainText();
  text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  QGuiApplication::clipboard()->setText(text);
}

}  // namespace qv
