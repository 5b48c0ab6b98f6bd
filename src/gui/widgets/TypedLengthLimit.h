#pragma once
#include <QValidator>

namespace qv {

// Limits what the user can type into an edit box to a number of characters.
// Unlike a maximum length, it leaves texts that the program sets (a project
// being opened) whole, as the box's change handling expects.
class TypedLengthLimit : public QValidator {
  Q_OBJECT
 public:
  TypedLengthLimit(int length, QObject* parent) : QValidator(parent), length_(length) {}
  int length() const { return length_; }
  State validate(QString& input, int&) const override {
    return input.size() <= length_ ? Acceptable : Invalid;
  }

 private:
  int length_;
};

}  // namespace qv
