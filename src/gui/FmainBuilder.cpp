// Handlers that build the worksheet, preview and print it, and copy its text.
#include "Fmain.h"

namespace qv {

void TForm1::btnPreviewClick() {}
void TForm1::plPrev1Print(int) {}
void TForm1::btnCpyClipBClick() {}

}  // namespace qv
