#pragma once
// The user's own choices that a project file does not hold, kept between runs
// in the user's settings store.
#include <QString>
#include <memory>

#include "shell/WorksheetOptions.h"

class QSettings;

namespace qv {

class UserSettings {
 public:
  UserSettings();                                 // the user's settings store (see SetStoreForTests)
  explicit UserSettings(const QString& iniPath);  // a store of its own, for tests
  ~UserSettings();

  // Values out of range or of the wrong kind read as their defaults.
  WorksheetOptions LoadWorksheetOptions() const;
  void SaveWorksheetOptions(const WorksheetOptions& options);

  // Test seam: while a path is set, the user's settings store is that file, so
  // that window tests leave the real user's settings alone. Empty: the real store.
  static void SetStoreForTests(const QString& iniPath);

 private:
  std::unique_ptr<QSettings> store_;
};

}  // namespace qv
