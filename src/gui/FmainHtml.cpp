// The handler that saves the worksheet as one web page for students to fill in
// on a tablet or PC, from the same assembly as the printed sheets.
#include <QDir>
#include <QFileInfo>
#include <span>

#include "Cp932Codec.h"
#include "Dialogs.h"
#include "Fmain.h"
#include "HtmlTextConversion.h"
#include "MessageBox.h"
#include "NativePaths.h"
#include "ReplaceQuestion.h"
#include "builder/HtmlWorksheet.h"
#include "files/FileSetWriter.h"
#include "text/AppError.h"

namespace qv {
namespace {

const QString kHtmlFilter = QStringLiteral("Webページ (*.html)|*.html");

// A name typed without an extension gets ".html", as the filter suggests.
QString WithHtmlExtension(const QString& chosen) {
  const QString suffix = QFileInfo(chosen).suffix().toLower();
  if (suffix == QStringLiteral("html") || suffix == QStringLiteral("htm")) return chosen;
  return chosen + QStringLiteral(".html");
}

// The page offered under the project's name, when there is one.
QString ProposedName(const QString& projectPath) {
  if (projectPath.isEmpty()) return {};
  const QFileInfo project(projectPath);
  return project.dir().filePath(project.completeBaseName() + QStringLiteral(".html"));
}

// Writes the bytes whole under the name, or not at all: as every file the
// program writes, a read-only file is not replaced, the mode bits stay and a
// link is written through. Throws AppError.
void WriteWholeFile(const QString& path, const std::string& bytes) {
  ReplaceFilesTogether({FileChange::Write(FileRef{NativePathOfText(path), ToSjis(path)}, bytes)});
}

}  // namespace

void TForm1::btnHtmlSaveClick() {
  if (Selection.empty()) return;
  // The same checks as the preview, before a name is asked for; the lists of
  // the last preview stay as they were.
  const WorksheetSettings settings = CurrentSettings();
  std::vector<AssembledSets> versions;
  if (!AssembleSelection(settings, versions)) return;

  const QString chosen = FileDialog::getSaveFileName(this, kHtmlFilter, ProposedName(PrjFileName));
  if (chosen.isEmpty()) return;
  const QString path = WithHtmlExtension(chosen);
  if (QFileInfo::exists(path) && !ConfirmReplace(this, QFileInfo(path).fileName())) return;

  try {
    const HtmlWorksheet page(settings, QtHtmlTextConversion(), Options);
    WriteWholeFile(path, page.Write(versions, PageSalt(*Random)));
  } catch (const AppError& error) {
    MessageBox::ShowError(this, error);
  }
}

}  // namespace qv
