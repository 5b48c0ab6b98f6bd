// The switches of the printing tab beside the print settings (typeset, ruby,
// vertical): remembered in the user's settings, read by the builder at the
// next preview.
#include <QCheckBox>

#include "Fmain.h"
#include "UserSettings.h"

namespace qv {

void TForm1::StoreSwitch(bool WorksheetOptions::*option, bool on) {
  Options.*option = on;
  // Only this switch changes in the store; whatever else it keeps stays.
  WorksheetOptions stored = Preferences->LoadWorksheetOptions();
  stored.*option = on;
  Preferences->SaveWorksheetOptions(stored);
}

void TForm1::cbTypesetClick() { StoreSwitch(&WorksheetOptions::typeset, cbTypeset->isChecked()); }

void TForm1::cbRubyClick() { StoreSwitch(&WorksheetOptions::ruby, cbRuby->isChecked()); }

void TForm1::cbVerticalClick() { StoreSwitch(&WorksheetOptions::vertical, cbVertical->isChecked()); }

}  // namespace qv
