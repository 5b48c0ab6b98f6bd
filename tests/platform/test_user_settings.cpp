// The user's settings: what the window keeps between runs beside the project.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "UserSettings.h"

namespace qv {
namespace {

TEST(UserSettings, KeepsWorksheetOptionsAndReadsDamageAsDefaults) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("quorvane.ini"));

  const WorksheetOptions fresh = UserSettings(path).LoadWorksheetOptions();
  EXPECT_FALSE(fresh.typeset);
  EXPECT_EQ(fresh.versions, 1);
  EXPECT_FALSE(fresh.ruby);
  EXPECT_FALSE(fresh.vertical);

  UserSettings(path).SaveWorksheetOptions(WorksheetOptions{true, 4, false, true});
  const WorksheetOptions kept = UserSettings(path).LoadWorksheetOptions();
  EXPECT_TRUE(kept.typeset);
  EXPECT_EQ(kept.versions, 4);
  EXPECT_FALSE(kept.ruby);
  EXPECT_TRUE(kept.vertical);

  for (const char* versions : {"0", "27", "-3", "x"}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray("[worksheet]\nversions=") + versions + "\n");
    file.close();
    EXPECT_EQ(UserSettings(path).LoadWorksheetOptions().versions, 1) << versions;
  }
}

TEST(UserSettings, TheTestStoreStandsInForTheUsersStore) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("tests.ini"));
  UserSettings::SetStoreForTests(path);
  UserSettings().SaveWorksheetOptions(WorksheetOptions{false, 7});
  EXPECT_EQ(UserSettings(path).LoadWorksheetOptions().versions, 7);
  EXPECT_EQ(UserSettings().LoadWorksheetOptions().versions, 7);
  UserSettings::SetStoreForTests(QString());
  EXPECT_TRUE(QFile::exists(path));
}

}  // namespace
}  // namespace qv
