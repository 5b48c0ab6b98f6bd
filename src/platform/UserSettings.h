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
  UserSettings();                                 // the user's settings store (see setTestStore)
  explicit UserSettings(const QString& iniPath);  // a store of its own, for tests
  ~UserSettings();

  // Values out of range or of the wrong kind read as their defaults.
  WorksheetOptions LoadWorksheetOptions() const;
  void SaveWorksheetOptions(const WorksheetOptions& options);

  // Test seam: while a path is set, UserSettings() opens that file instead of
  // the user's store, so that window tests never read or change the real
  // user's settings. An empty path returns to the user's store.
  static void setTestStore(const QString& iniPath);

 private:
  std::unique_ptr<QSettings> store_;
};

}  // namespace qv
