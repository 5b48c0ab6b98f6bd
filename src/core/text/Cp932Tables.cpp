#include "text/Cp932Tables.h"

namespace qv::cp932 {

Tables::Tables() : decode_(65536, 0), encode_(65536, 0) {
  for (std::size_t i = 0; i < kDecodePairCount; ++i) {
    decode_[kDecodePairs[2 * i]] = static_cast<char16_t>(kDecodePairs[2 * i + 1]);
  }
  for (std::size_t i = 0; i < kEncodePairCount; ++i) encode_[kEncodePairs[2 * i]] = kEncodePairs[2 * i + 1];
}

const Tables& Tables::Get() {
  static const Tables tables;
  return tables;
}

}  // namespace qv::cp932
