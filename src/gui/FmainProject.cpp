// Handlers that save and open projects.
#include "Fmain.h"

namespace qv {

void TForm1::btnProjectSaveClick() {}
void TForm1::btnProjectOpenClick() {}

}  // namespace qv
