#include "files/TextFile.h"
#include "text/Cp932Tables.h"

namespace qv {

// Windows paths are wide strings; a std::string would be converted with the C
// locale, which knows no Japanese. The characters come from the program's own
// code page 932 tables, as everywhere else.
std::filesystem::path BytesAsNativePath(std::string_view sjisPath) {
  const std::u16string text = cp932::ToUtf16(sjisPath);
  return std::filesystem::path(std::wstring(text.begin(), text.end()));
}

}  // namespace qv
