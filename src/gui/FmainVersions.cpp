// The number of versions of the worksheet ("版数") on the printing tab: a
// spin box in the print settings box, kept in the user's settings rather than
// in the project file.
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include "Fmain.h"
#include "UserSettings.h"

namespace qv {

void TForm1::CreateVersionsControl() {
  // Beside the line pitch, inside "印刷の設定".
  lbVersions = new QLabel(QStringLiteral("版数"), TabSheet2);
  lbVersions->setObjectName(QStringLiteral("lbVersions"));
  lbVersions->setGeometry(626, 156, 30, 18);
  seVersions = new QSpinBox(TabSheet2);
  seVersions->setObjectName(QStringLiteral("seVersions"));
  seVersions->setGeometry(656, 152, 52, 24);
  seVersions->setRange(1, WorksheetOptions::kMaxVersions);
  seVersions->setValue(1);
  seVersions->setToolTip(QStringLiteral("版ごとに選択肢の順番を変えて印刷します (1～%1)")
                             .arg(WorksheetOptions::kMaxVersions));
  lbVersions->setBuddy(seVersions);
  connect(seVersions, &QSpinBox::valueChanged, this, &TForm1::seVersionsChange);
}

void TForm1::LoadVersionsOption() {
  Preferences = std::make_unique<UserSettings>();
  Options = Preferences->LoadWorksheetOptions();
  // Showing the kept number is no change by the user: nothing to store.
  const QSignalBlocker quiet(seVersions);
  seVersions->setValue(Options.versions);
}

void TForm1::seVersionsChange(int versions) {
  Options.versions = versions;
  // Only the number of versions changes in the store; whatever else it keeps
  // stays as it is there.
  WorksheetOptions stored = Preferences->LoadWorksheetOptions();
  stored.versions = versions;
  Preferences->SaveWorksheetOptions(stored);
}

}  // namespace qv
