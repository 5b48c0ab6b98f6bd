#pragma once
// A PDF as QPdfWriter writes it: a header, numbered objects one after the
// other, one cross-reference table and a trailer (no object streams, no
// updates appended, no encryption). Read so that objects can be replaced or
// added and the file written again with a new table; what is not replaced is
// copied byte for byte.
#include <QByteArray>
#include <map>
#include <optional>
#include <vector>

#include "PdfSyntax.h"

namespace qv::pdf {

class PdfFile {
 public:
  // Nothing when the bytes are not such a file or any object cannot be read.
  static std::optional<PdfFile> Read(const QByteArray& bytes);

  // An object's value (a dictionary, number, ...); empty when there is no
  // such object.
  QByteArrayView Value(int number) const;
  // A stream object's data as stored (still encoded); nothing for an
  // object without a stream.
  std::optional<QByteArrayView> StreamData(int number) const;

  // Replaces an object (keeping its place in the file) or adds it at the end.
  void Set(int number, const QByteArray& value, const std::optional<QByteArray>& stream = std::nullopt);
  // Adds an object under the next free number, which it returns.
  int Add(const QByteArray& value);
  // Every object number in file order.
  std::vector<int> Numbers() const;

  // The file with a cross-reference table for where the objects now stand.
  QByteArray Write() const;

 private:
  struct Object {
    int number = 0;
    QByteArray raw;  // from "N 0 obj" up to the next object
    Span value;
    std::optional<Span> stream;
  };
  const Object* Find(int number) const;

  QByteArray header_;
  std::vector<Object> objects_;  // in file order
  std::map<int, std::size_t> index_;
  QByteArray trailer_;  // the trailer's dictionary
  int size_ = 0;        // highest object number + 1
};

}  // namespace qv::pdf
