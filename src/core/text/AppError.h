#pragma once
// The failures that end an operation with the application's general error
// report. Each carries its exact message: a Japanese template (UTF-8) and the
// texts that fill it. Subjects come from the documents and are Shift-JIS bytes;
// the platform layer converts them when it shows the message.
#include <stdexcept>
#include <string>

namespace qv {

class AppError : public std::runtime_error {
 public:
  enum class Kind {
    CannotCreate,     // ファイル "%s" を作成できません。%s
    CannotOpen,       // ファイル "%s" は開けません。%s
    NotInteger,       // '%s' は整数ではありません
    IndexOutOfRange,  // リストのインデックスが範囲を超えています (%d)
    Message,          // a complete message of its own (UTF-8 text + Shift-JIS subject)
  };

  static AppError CannotCreate(std::string pathSjis, std::string reasonUtf8);
  static AppError CannotOpen(std::string pathSjis, std::string reasonUtf8);
  static AppError NotInteger(std::string textSjis);
  static AppError IndexOutOfRange(long long index);
  // A message made of a Shift-JIS subject (may be empty) followed by UTF-8 text.
  static AppError Message(std::string subjectSjis, std::string textUtf8);

  Kind kind() const { return kind_; }
  // Shift-JIS: the file name, the rejected text or the message's subject.
  const std::string& subject() const { return subject_; }
  // UTF-8: the system's reason for file errors; the message text for Message.
  const std::string& detail() const { return detail_; }
  long long index() const { return index_; }

  // The UTF-8 template of this kind, with %s for the subject and, for file
  // errors, a second %s for the reason; %d for the index.
  std::string templateText() const;

 private:
  AppError(Kind kind, std::string subject, std::string detail, long long index);
  Kind kind_;
  std::string subject_;
  std::string detail_;
  long long index_ = 0;
};

// The system's reason for the last failed file operation (errno), in UTF-8.
std::string SystemReason(int errnoValue);

}  // namespace qv
