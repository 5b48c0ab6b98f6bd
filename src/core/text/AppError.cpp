/*
 * Builds the application's errors through one named function per kind, each filling only the
 * fields its message needs. The message is not put together here: a catcher takes templateText and
 * fills in subject, detail or index itself.
 */
#include "text/AppError.h"

#include <cstring>

namespace qv {

// what() gives the same fixed text for every kind, so it cannot tell errors apart.
AppError::AppError(Kind kind, std::string subject, std::string detail, long long index)
    : std::runtime_error("application error"),
      kind_(kind),
      subject_(std::move(subject)),
      detail_(std::move(detail)),
      index_(index) {}

AppError AppError::CannotCreate(std::string pathSjis, std::string reasonUtf8) {
  return AppError(Kind::CannotCreate, std::move(pathSjis), std::move(reasonUtf8), 0);
}
AppError AppError::CannotOpen(std::string pathSjis, std::string reasonUtf8) {
  return AppError(Kind::CannotOpen, std::move(pathSjis), std::move(reasonUtf8), 0);
}
AppError AppError::NotInteger(std::string textSjis) {
  return AppError(Kind::NotInteger, std::move(textSjis), {}, 0);
}
AppError AppError::IndexOutOfRange(long long index) {
  return AppError(Kind::IndexOutOfRange, {}, {}, index);
}
AppError AppError::Message(std::string subjectSjis, std::string textUtf8) {
  return AppError(Kind::Message, std::move(subjectSjis), std::move(textUtf8), 0);
}

std::string AppError::templateText() const {
  switch (kind_) {
    case Kind::CannotCreate: return "ファイル \"%s\" を作成できません。%s";
    case Kind::CannotOpen: return "ファイル \"%s\" は開けません。%s";
    case Kind::NotInteger: return "'%s' は整数ではありません";
    case Kind::IndexOutOfRange: return "リストのインデックスが範囲を超えています (%d)";
    case Kind::Message: return "%s%s";
  }
  // Reached only if kind_ holds a value outside the enumeration.
  return "%s";
}

// The result is copied into a string because a later strerror call may overwrite its buffer.
std::string SystemReason(int errnoValue) {
  // strerror text is English on a C locale; it is what the system says.
  return std::strerror(errnoValue);
}

}  // namespace qv
