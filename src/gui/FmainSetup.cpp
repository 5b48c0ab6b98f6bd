// Handlers of the printing tab's set-up: the selection list and the print settings.
#include "Fmain.h"

namespace qv {

void TForm1::btnAddFileClick() {}
void TForm1::btnRemoveFileClick() {}
void TForm1::btnRemoveAllClick() {}
void TForm1::lbSelectFileClick() {}
void TForm1::lbSelectAPClick() {}
void TForm1::rgAnswerPatternClick() {}
void TForm1::btnFontStyleClick() {}
void TForm1::edRowSizeChange() {}
void TForm1::edTopMarginChange() {}
void TForm1::edBottomMarginChange() {}
void TForm1::edLeftMarginChange() {}
void TForm1::edRightMarginChange() {}
void TForm1::edPrnNumChange() {}
void TForm1::rgPrintNumClick() {}
void TForm1::rgNameBoxClick() {}

}  // namespace qv
