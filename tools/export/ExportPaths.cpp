#include "ExportPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <system_error>

#include "Cp932Codec.h"
#include "files/TextFile.h"
#include "text/AppError.h"

namespace qv::exporter {

std::filesystem::path NativePathOf(const QString& path) {
#ifdef _WIN32
  return std::filesystem::path(path.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

std::filesystem::path NativePathOfSjis(std::string_view sjisPath) {
  const DecodeResult decoded = Cp932Codec::Instance().Decode(sjisPath);
  if (!decoded.ok()) return BytesAsNativePath(sjisPath);
  return NativePathOf(decoded.text);
}

SjisString ShownName(const QString& path) { return Cp932Codec::Instance().Encode(path).bytes; }

bool SameFile(const QString& a, const QString& b) {
  return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
         QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

StagedFile::StagedFile(const QString& target) : target_(target), shown_(ShownName(target)) {
  const QFileInfo info(target);
  const QString dir = info.absolutePath();
  QString reason;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString name = QStringLiteral(".%1.%2.part")
                             .arg(info.fileName())
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    QFile file(QDir(dir).filePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      temp_ = file.fileName();
      return;
    }
    reason = file.errorString();
    if (file.error() != QFileDevice::OpenError || !QFileInfo(dir).isDir()) break;
    if (!QFileInfo::exists(file.fileName())) break;  // not a name clash: give up
  }
  throw AppError::CannotCreate(shown_, reason.toStdString());
}

StagedFile::~StagedFile() {
  if (!committed_ && !temp_.isEmpty()) QFile::remove(temp_);
}

void StagedFile::WriteBytes(const std::string& bytes) {
  QFile file(temp_);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
      !file.flush()) {
    throw AppError::CannotCreate(shown_, file.errorString().toStdString());
  }
}

void StagedFile::Commit() {
  std::error_code ec;
  std::filesystem::rename(NativePathOf(temp_), NativePathOf(target_), ec);
  if (ec) throw AppError::CannotCreate(shown_, ec.message());
  committed_ = true;
}

}  // namespace qv::exporter
