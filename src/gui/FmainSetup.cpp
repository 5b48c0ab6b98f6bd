// Handlers of the printing tab's set-up: the selection list and the print settings.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "Cp932Codec.h"
#include "Dialogs.h"
#include "Fmain.h"
#include "Fonts.h"
#include "MessageBox.h"
#include "NativePaths.h"
#include "text/AppError.h"
#include "text/NumberFromText.h"
#include "widgets/RadioGroup.h"

namespace qv {
namespace {

const QString kQuestionFileFilter =
    QStringLiteral("穴埋めファイル(*.ana)|*.ana|すべてのﾌｧｲﾙ(*.*)|*.*");

// The font dialog opens with this font until one is accepted in it.
const QString kFontDlgFirstFace = QStringLiteral("ＭＳ Ｐゴシック");
constexpr int kFontDlgFirstPixels = 12;

// Brings the items of list in line with texts, changing only what differs.
void MirrorItems(QListWidget* list, const std::vector<SjisString>& texts) {
  const int count = static_cast<int>(texts.size());
  while (list->count() > count) delete list->takeItem(list->count() - 1);
  for (int row = 0; row < count; ++row) {
    const QString text = FromSjis(texts[static_cast<std::size_t>(row)]);
    if (row < list->count()) {
      QListWidgetItem* item = list->item(row);
      if (item->text() != text) item->setText(text);
    } else {
      list->addItem(text);
    }
  }
}

// The whole points of a font as the font dialog returns it; a font given in
// pixels is taken at the screen's 96 pixels to the inch.
int WholePoints(const QFont& font) {
  if (font.pointSizeF() > 0) return qRound(font.pointSizeF());
  if (font.pixelSize() > 0) return qRound(font.pixelSize() * 72.0 / 96.0);
  return 0;
}

}  // namespace

// ---- selection list

void TForm1::ShowSelection() {
  SelectionGuard = true;
  MirrorItems(lbSelectFile, Selection.lbSelectFile());
  MirrorItems(lbSelectAP, Selection.lbSelectAP());
  const auto selected = Selection.selectedRow();
  const int row = selected ? static_cast<int>(*selected) : -1;
  for (QListWidget* list : {lbSelectFile, lbSelectAP}) {
    if (list->currentRow() != row || (row >= 0) != !list->selectedItems().isEmpty()) {
      list->setCurrentRow(row);
    }
  }
  SelectionGuard = false;
}

void TForm1::SelectRowFrom(QListWidget* source) {
  // A mouse click arrives twice (the row becomes current, then the item is
  // clicked); the second finds the row already selected and marked, and
  // changes nothing.
  if (SelectionGuard) return;
  const int row = source->currentRow();
  if (row < 0 || static_cast<std::size_t>(row) >= Selection.size()) return;
  Selection.ClickRow(static_cast<std::size_t>(row));
  ShowSelection();
}

void TForm1::btnAddFileClick() {
  const QStringList chosen = FileDialog::getOpenFileNames(this, kQuestionFileFilter);
  if (chosen.isEmpty()) return;
  std::vector<SjisString> paths;
  paths.reserve(static_cast<std::size_t>(chosen.size()));
  for (const QString& path : chosen) {
    SjisPath sjis = SjisPathOf(path);
    SelectLostPaths.push_back(sjis.lost.isEmpty() ? QString() : path);
    paths.push_back(std::move(sjis.bytes));
  }
  Selection.AddFiles(paths);
  ShowSelection();
}

void TForm1::btnRemoveFileClick() {
  const auto selected = Selection.selectedRow();
  if (Selection.empty() || !selected) return;
  if (*selected < SelectLostPaths.size()) {
    SelectLostPaths.erase(SelectLostPaths.begin() + static_cast<std::ptrdiff_t>(*selected));
  }
  Selection.RemoveSelected();
  ShowSelection();
}

void TForm1::btnRemoveAllClick() {
  if (Selection.empty()) return;
  Selection.RemoveAll();
  SelectLostPaths.clear();
  ShowSelection();
}

void TForm1::lbSelectFileClick() { SelectRowFrom(lbSelectFile); }
void TForm1::lbSelectAPClick() { SelectRowFrom(lbSelectAP); }

void TForm1::rgAnswerPatternClick() {
  Selection.ChoosePattern(rgAnswerPattern->itemIndex() + 1);
  ShowSelection();
}

// ---- print settings

void TForm1::btnFontStyleClick() {
  const QFont initial =
      FontDlgAccepted ? FontDlgFont : JapaneseFont(kFontDlgFirstFace, kFontDlgFirstPixels);
  const std::optional<QFont> chosen = FontDialog::getFont(this, initial);
  if (!chosen) return;
  FontDlgFont = *chosen;
  FontDlgAccepted = true;
  // Only the face name and the size in whole points are used.
  SetPrintFont(ToSjis(chosen->family()), WholePoints(*chosen));
}

void TForm1::SetNumberFromBox(QLineEdit* box, std::int32_t& field) {
  const QString text = box->text();
  const EncodeResult encoded = Cp932Codec::Instance().Encode(text);
  if (const auto number = ParseNumber(encoded.bytes); number && encoded.replaced.isEmpty()) {
    field = *number;
    return;
  }
  // The field keeps its value and the box its text; the next change is
  // converted again.
  if (encoded.replaced.isEmpty()) {
    MessageBox::ShowError(this, AppError::NotInteger(encoded.bytes));
  } else {
    // Characters the code page cannot hold would show as "?": report the text
    // as it stands in the box.
    const AppError error = AppError::NotInteger({});
    QString message = QString::fromUtf8(error.templateText());
    message.replace(QStringLiteral("%s"), text);
    MessageBox::ShowError(this, AppError::Message({}, message.toStdString()));
  }
}

void TForm1::edRowSizeChange() { SetNumberFromBox(edRowSize, Settings.LinePitch); }
void TForm1::edTopMarginChange() { SetNumberFromBox(edTopMargin, Settings.MarginTop); }
void TForm1::edBottomMarginChange() { SetNumberFromBox(edBottomMargin, Settings.MarginBottom); }
void TForm1::edLeftMarginChange() { SetNumberFromBox(edLeftMargin, Settings.MarginLeft); }
void TForm1::edRightMarginChange() { SetNumberFromBox(edRightMargin, Settings.MarginRight); }
void TForm1::edPrnNumChange() { SetNumberFromBox(edPrnNum, Settings.PrnNum); }

void TForm1::rgPrintNumClick() {
  const bool on = rgPrintNum->itemIndex() != 0;
  edPrnNum->setEnabled(on);
  lbPrintNum->setEnabled(on);
  Settings.PrintNumOn = on ? 1 : 0;
}

void TForm1::rgNameBoxClick() { Settings.NameBoxOn = rgNameBox->itemIndex() == 0 ? 0 : 1; }

}  // namespace qv
