// The user's settings: what the window keeps between runs beside the project.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "UserSettings.h"

namespace qv {
namespace {

// Settings go out to an ini file in a temporary folder and come back through a newly made
// UserSettings, so a value that compares equal has passed through the file and not through an
// object's memory. The tests first cover values that are missing, out of range or streamed, which
// have to read as defaults. The later ones cover which file is used: the one set for tests, or the
// portable one beside the program. The store set for tests is static state, so the test that sets
// it also resets it.
TEST(UserSettings, KeepsWorksheetOptionsAndReadsDamageAsDefaults) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("quorvane.ini"));

  // No file exists at this path yet, so these are the defaults.
  const WorksheetOptions fresh = UserSettings(path).LoadWorksheetOptions();
  EXPECT_FALSE(fresh.typeset);
  EXPECT_EQ(fresh.versions, 1);
  EXPECT_FALSE(fresh.ruby);
  EXPECT_FALSE(fresh.vertical);

  // The order is typeset, versions, ruby, vertical; three of the four differ from their defaults,
  // so a save that did nothing would show.
  UserSettings(path).SaveWorksheetOptions(WorksheetOptions{true, 4, false, true});
  const WorksheetOptions kept = UserSettings(path).LoadWorksheetOptions();
  EXPECT_TRUE(kept.typeset);
  EXPECT_EQ(kept.versions, 4);
  EXPECT_FALSE(kept.ruby);
  EXPECT_TRUE(kept.vertical);

  // Too small, too large, negative and not a number: each gives 1, so 27 is not cut down to the
  // nearest allowed count.
  for (const char* versions : {"0", "27", "-3", "x"}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray("[worksheet]\nversions=") + versions + "\n");
    file.close();
    EXPECT_EQ(UserSettings(path).LoadWorksheetOptions().versions, 1) << versions;
  }
}

// A value in Qt's data stream that says it is a list of 1.4 billion byte
// arrays (type 0x31, count "V[s)"): decoding it reserves room for all of them
// first, some 40 GB.
TEST(UserSettings, StreamedValuesAreNeverDecoded) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("quorvane.ini"));
  // The doubled backslashes put the escapes into the file as text; a single one would become a
  // byte here already.
  const QByteArray streamed = "@Variant(\\0\\0\\0\\x31tV[s)";
  // The value stands once in a key that is loaded and once in a group the worksheet options do not
  // use.
  for (const QByteArray& content :
       {QByteArray("[worksheet]\ntypeset=true\nversions=") + streamed + "\n",
        QByteArray("[worksheet]\ntypeset=true\n[other]\nlist=") + streamed + "\n"}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();

    const WorksheetOptions read = UserSettings(path).LoadWorksheetOptions();
    // The file says typeset=true in plain text, yet false is read: one streamed value discards the
    // whole file, not just its own key.
    EXPECT_FALSE(read.typeset) << content.constData();
    EXPECT_EQ(read.versions, 1);

    // Saving must also clear the value out of [other], or it would be met again at the next load.
    UserSettings(path).SaveWorksheetOptions(WorksheetOptions{true, 3, true, false});
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_FALSE(written.readAll().contains("@Variant(")) << content.constData();
    const WorksheetOptions kept = UserSettings(path).LoadWorksheetOptions();
    EXPECT_TRUE(kept.typeset);
    EXPECT_EQ(kept.versions, 3);
    EXPECT_TRUE(kept.ruby);
  }
}

TEST(UserSettings, TheTestStoreStandsInForTheUsersStore) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("tests.ini"));
  UserSettings::SetStoreForTests(path);
  UserSettings().SaveWorksheetOptions(WorksheetOptions{false, 7});
  // Read by path and through the default constructor, 7 shows that both reach the same file.
  EXPECT_EQ(UserSettings(path).LoadWorksheetOptions().versions, 7);
  EXPECT_EQ(UserSettings().LoadWorksheetOptions().versions, 7);
  UserSettings::SetStoreForTests(QString());
  EXPECT_TRUE(QFile::exists(path));
}

// A portable copy keeps its settings in the file shipped beside the program,
// an installed one (no such file) in the user's profile.
TEST(UserSettings, PortableFileOnlyWhereItWasShippedAndCanBeWritten) {
  QTemporaryDir program;
  ASSERT_TRUE(program.isValid());
  EXPECT_EQ(UserSettings::PortableSettingsFileIn(QString()), QString());
  EXPECT_EQ(UserSettings::PortableSettingsFileIn(program.path()), QString());

  const QString shipped = program.filePath(QString::fromLatin1(UserSettings::kPortableFile));
  QFile file(shipped);
  // Opening for writing creates an empty file, and its presence alone makes the copy portable.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_EQ(UserSettings::PortableSettingsFileIn(program.path()), shipped);
  UserSettings(shipped).SaveWorksheetOptions(WorksheetOptions{true, 2});
  EXPECT_EQ(UserSettings(shipped).LoadWorksheetOptions().versions, 2);
  // Saving leaves no second file listed in the program's folder.
  EXPECT_EQ(QDir(program.path()).entryList(QDir::Files), QStringList{QString::fromLatin1(UserSettings::kPortableFile)});

}

TEST(UserSettings, PortableFileTheProgramMayNotWriteLeavesTheSettingsInTheProfile) {
  QTemporaryDir program;
  ASSERT_TRUE(program.isValid());
  const QString shipped = program.filePath(QString::fromLatin1(UserSettings::kPortableFile));
  QFile file(shipped);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // Read-only, as a file unpacked from a read-only medium or marked so.
  QFile::setPermissions(shipped, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
  // Permission bits do not bind root, so a real open decides; ReadWrite does not truncate.
  if (file.open(QIODevice::ReadWrite)) {
    file.close();
    GTEST_SKIP() << "this user writes read-only files (root): the case cannot be made here";
  }
  EXPECT_EQ(UserSettings::PortableSettingsFileIn(program.path()), QString());
  // Windows refuses to delete a read-only file, so the temporary folder could not be removed
  // without this.
  QFile::setPermissions(shipped, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace
}  // namespace qv
