#include "GuiTestSupport.h"

#include "Dialogs.h"
#include "Fonts.h"
#include "MessageBox.h"

namespace qv::test {

void ResetSeams() {
  MessageBox::setTestMode(true);
  FileDialog::resetTestMode(true);
  ColorDialog::resetTestMode(true);
  FontDialog::resetTestMode(true);
  InstallFontSubstitutions();
}

std::unique_ptr<TForm1> MakeForm() {
  ResetSeams();
  auto form = std::make_unique<TForm1>();
  form->show();
  return form;
}

}  // namespace qv::test
