/*
 * Reads a creation date from the environment and reports either a UTC date, an error text, or
 * neither when the variable is unset.
 */
#include "SourceDateEpoch.h"

#include <QTimeZone>
#include <charconv>

namespace qv::exporter {

namespace {
// 9999-12-31T23:59:59Z: a PDF date has four digits for the year.
constexpr long long kLastSecond = 253402300799LL;
}  // namespace

SourceDate ParseSourceDateEpoch(const QByteArray& value) {
  SourceDate result;
  // Null means unset; a variable set to an empty text goes on and is reported as an error.
  if (value.isNull()) return result;
  long long seconds = -1;
  const char* begin = value.constData();
  const char* end = begin + value.size();
  const auto [stop, ec] = std::from_chars(begin, end, seconds);
  // The empty test comes first so that front() has a character to read. "12x" fails because
  // parsing stops before the end, and "-0" would parse as 0 but fails the first-digit test.
  if (value.isEmpty() || ec != std::errc() || stop != end || seconds < 0 || seconds > kLastSecond ||
      value.front() < '0' || value.front() > '9') {
    result.error = QStringLiteral("SOURCE_DATE_EPOCH='%1' is no date: give a whole number of "
                                  "seconds since 1970-01-01 UTC")
                       .arg(QString::fromLocal8Bit(value));
    return result;
  }
  result.date = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
  return result;
}

SourceDate SourceDateFromEnvironment() { return ParseSourceDateEpoch(qgetenv("SOURCE_DATE_EPOCH")); }

}  // namespace qv::exporter
