// The handler that saves the worksheet as one web page for students to fill in
// on a tablet or PC, from the same assembly as the printed sheets.
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <span>

#include "Cp932Codec.h"
#include "Dialogs.h"
#include "Fmain.h"
#include "HtmlTextConversion.h"
#include "MessageBox.h"
#include "ReplaceQuestion.h"
#include "builder/HtmlWorksheet.h"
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

// Writes the bytes whole under the name, or not at all. Throws AppError.
void WriteWholeFile(const QString& path, const std::string& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
      !file.commit()) {
    throw AppError::CannotCreate(ToSjis(QFileInfo(path).fileName()), file.errorString().toStdString());
  }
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
    const HtmlWorksheet page(settings, QtHtmlTextConversion());
    WriteWholeFile(path, page.Write(versions, PageSalt(*Random)));
  } catch (const AppError& error) {
    MessageBox::ShowError(this, error);
  }
}

}  // namespace qv
