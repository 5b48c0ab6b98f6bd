// The typeset switch of the printing tab: remembered in the user's settings,
// read by the builder at the next preview.
#include <QCheckBox>

#include "Fmain.h"
#include "UserSettings.h"

namespace qv {

void TForm1::cbTypesetClick() {
  Options.typeset = cbTypeset->isChecked();
  // Only the switch changes in the store; whatever else it keeps stays.
  WorksheetOptions stored = Preferences->LoadWorksheetOptions();
  stored.typeset = Options.typeset;
  Preferences->SaveWorksheetOptions(stored);
}

}  // namespace qv
