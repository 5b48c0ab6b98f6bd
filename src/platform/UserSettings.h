#pragma once
// The user's own choices that a project file does not hold, kept between runs
// in the user's settings store: an INI file in the user's profile (never the
// Windows registry), or, for a portable copy on Windows, the INI file beside
// the program (see PortableSettingsFileIn).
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

  // The settings file a portable copy keeps beside the program: kPortableFile
  // in programFolder when it is there (the portable zip ships it; an
  // installed copy has none) and the program may write it and the folder
  // (QSettings replaces the file through a new one beside it). Empty
  // otherwise: the user's profile then keeps the settings.
  static constexpr const char* kPortableFile = "quorvane.ini";
  static QString PortableSettingsFileIn(const QString& programFolder);

  // Test seam: while a path is set, the user's settings store is that file, so
  // that window tests leave the real user's settings alone. Empty: the real store.
  static void SetStoreForTests(const QString& iniPath);

 private:
  std::unique_ptr<QSettings> store_;
};

}  // namespace qv
