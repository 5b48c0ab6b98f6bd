// Handlers that save and open question file sets.
#include "Fmain.h"

namespace qv {

void TForm1::btnFileSaveClick() {}
void TForm1::btnFileOpenClick() {}

}  // namespace qv
