#include "UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

#include "PortableSettings.h"

namespace qv {
namespace {

const QString kTypeset = QStringLiteral("worksheet/typeset");
const QString kVersions = QStringLiteral("worksheet/versions");
const QString kRuby = QStringLiteral("worksheet/ruby");
const QString kVertical = QStringLiteral("worksheet/vertical");

QString& TestStorePath() {
  static QString path;
  return path;
}

// Decided once per run: the folder does not change under the program.
const QString& PortableStore() {
  static const QString path = UserSettings::PortableSettingsFileIn(PortableProgramFolder());
  return path;
}

std::unique_ptr<QSettings> UserStore() {
  if (!TestStorePath().isEmpty()) return std::make_unique<QSettings>(TestStorePath(), QSettings::IniFormat);
  if (!PortableStore().isEmpty()) return std::make_unique<QSettings>(PortableStore(), QSettings::IniFormat);
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quorvane"),
                                     QStringLiteral("Quorvane"));
}

// A value stored as "@Variant(...)" is decoded from Qt's data stream, which
// reserves room for as many items as the file says a list holds before it
// reads one: a damaged file can ask for tens of gigabytes and stop the program
// as it starts (reading) or as a switch is stored (writing decodes every
// value of the file). This program writes no such value (its values are
// switches and numbers), so a file that holds one is not decoded: its options
// read as the defaults, and storing writes the file anew with this program's
// values alone.
bool HoldsStreamedValues(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) && file.readAll().contains("@Variant(");
}

}  // namespace

UserSettings::UserSettings() : store_(UserStore()) {}

UserSettings::UserSettings(const QString& iniPath)
    : store_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

UserSettings::~UserSettings() = default;

WorksheetOptions UserSettings::LoadWorksheetOptions() const {
  WorksheetOptions options;
  if (HoldsStreamedValues(store_->fileName())) return options;
  options.typeset = store_->value(kTypeset, false).toBool();
  options.ruby = store_->value(kRuby, false).toBool();
  options.vertical = store_->value(kVertical, false).toBool();
  bool ok = false;
  const int versions = store_->value(kVersions, 1).toInt(&ok);
  if (ok && versions >= 1 && versions <= WorksheetOptions::kMaxVersions) options.versions = versions;
  return options;
}

void UserSettings::SaveWorksheetOptions(const WorksheetOptions& options) {
  if (HoldsStreamedValues(store_->fileName())) QFile::remove(store_->fileName());
  store_->setValue(kTypeset, options.typeset);
  store_->setValue(kVersions, options.versions);
  store_->setValue(kRuby, options.ruby);
  store_->setValue(kVertical, options.vertical);
  store_->sync();
}

QString UserSettings::PortableSettingsFileIn(const QString& programFolder) {
  if (programFolder.isEmpty()) return {};
  const QDir folder(programFolder);
  const QString path = folder.filePath(QString::fromLatin1(kPortableFile));
  if (!QFileInfo(path).isFile()) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite | QIODevice::Append)) return {};
  file.close();
  QTemporaryFile probe(folder.filePath(QStringLiteral("quorvane-XXXXXX.tmp")));
  if (!probe.open()) return {};
  return path;
}

void UserSettings::SetStoreForTests(const QString& iniPath) { TestStorePath() = iniPath; }

}  // namespace qv
