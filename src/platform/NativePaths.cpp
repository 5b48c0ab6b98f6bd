#include "NativePaths.h"

#include "Cp932Codec.h"

namespace qv {

std::filesystem::path NativePathOfSjis(std::string_view sjisPath) {
  return NativePathOfText(FromSjis(sjisPath));
}

SjisPath SjisPathOf(const QString& path) {
  EncodeResult encoded = Cp932Codec::Instance().Encode(path);
  SjisPath result{std::move(encoded.bytes), std::move(encoded.replaced)};
  // A character mapped to another one (so that the name would change, or gain
  // a separator) is as unusable as one that is lost.
  if (result.lost.isEmpty()) {
    const QString back = FromSjis(result.bytes);
    if (back != path) {
      for (qsizetype i = 0; i < path.size(); ++i) {
        if (i >= back.size() || back[i] != path[i]) {
          result.lost = path.mid(i, 1);
          break;
        }
      }
      if (result.lost.isEmpty()) result.lost = path.right(1);
    }
  }
  return result;
}

}  // namespace qv
