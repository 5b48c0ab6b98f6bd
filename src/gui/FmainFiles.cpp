// Handlers that save and open question file sets and projects.
#include "Fmain.h"

namespace qv {

void TForm1::btnFileSaveClick() {}
void TForm1::btnFileOpenClick() {}
void TForm1::btnProjectSaveClick() {}
void TForm1::btnProjectOpenClick() {}

}  // namespace qv
