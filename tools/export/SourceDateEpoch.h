#pragma once
// SOURCE_DATE_EPOCH, the common convention for reproducible files: when set,
// it is the creation date the outputs record (seconds since 1970-01-01 UTC),
// so that two exports of the same project with the same seed give the same
// bytes.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace qv::exporter {

struct SourceDate {
  std::optional<QDateTime> date;  // none when the variable is not set
  QString error;                  // the variable is set but is no date
};

// The date of a value of SOURCE_DATE_EPOCH: a whole number of seconds from 0
// up to the end of the year 9999. An unset (null) value gives no date.
SourceDate ParseSourceDateEpoch(const QByteArray& value);

// The date from the environment of this process.
SourceDate SourceDateFromEnvironment();

}  // namespace qv::exporter
