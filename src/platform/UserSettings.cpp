#include "UserSettings.h"

#include <QSettings>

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

std::unique_ptr<QSettings> UserStore() {
  if (!TestStorePath().isEmpty()) return std::make_unique<QSettings>(TestStorePath(), QSettings::IniFormat);
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quorvane"),
                                     QStringLiteral("Quorvane"));
}

}  // namespace

UserSettings::UserSettings() : store_(UserStore()) {}

UserSettings::UserSettings(const QString& iniPath)
    : store_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

UserSettings::~UserSettings() = default;

WorksheetOptions UserSettings::LoadWorksheetOptions() const {
  WorksheetOptions options;
  options.typeset = store_->value(kTypeset, false).toBool();
  options.ruby = store_->value(kRuby, false).toBool();
  options.vertical = store_->value(kVertical, false).toBool();
  bool ok = false;
  const int versions = store_->value(kVersions, 1).toInt(&ok);
  if (ok && versions >= 1 && versions <= WorksheetOptions::kMaxVersions) options.versions = versions;
  return options;
}

void UserSettings::SaveWorksheetOptions(const WorksheetOptions& options) {
  store_->setValue(kTypeset, options.typeset);
  store_->setValue(kVersions, options.versions);
  store_->setValue(kRuby, options.ruby);
  store_->setValue(kVertical, options.vertical);
  store_->sync();
}

void UserSettings::SetStoreForTests(const QString& iniPath) { TestStorePath() = iniPath; }

}  // namespace qv
