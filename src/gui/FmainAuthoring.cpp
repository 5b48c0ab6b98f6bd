// Handlers of the authoring tab: hole marking, decoys and the editor utilities.
#include "Fmain.h"

namespace qv {

void TForm1::btnAddClick() {}
void TForm1::pmMakeBlankClick() {}
void TForm1::reEditKeyDown(int) {}
void TForm1::btnRemoveClick() {}
void TForm1::btnRenewClick() {}
void TForm1::cbBlankModeClick() {}
void TForm1::reEditChange() {}
void TForm1::edtSpaceChange() {}
void TForm1::pmReEditPopup(const QPoint&) {}
void TForm1::memFakeDataChange() {}
void TForm1::Button1Click() {}
void TForm1::ShpMColorMouseDown() {}
void TForm1::ShpBgColorMouseDown() {}
void TForm1::btnInitializeClick() {}
void TForm1::pmCopyClick() {}
void TForm1::pmPasteClick() {}

}  // namespace qv
