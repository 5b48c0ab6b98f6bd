#include "GuiTestSupport.h"

#include <QFile>

#include "Cp932Codec.h"
#include "Dialogs.h"
#include "Fonts.h"
#include "MessageBox.h"
#include "UserSettings.h"

#include <QFile>
#include <QTemporaryDir>

namespace qv::test {

void ResetSeams() {
  MessageBox::setTestMode(true);
  FileDialog::resetTestMode(true);
  ColorDialog::resetTestMode(true);
  FontDialog::resetTestMode(true);
  InstallFontSubstitutions();
  // A settings store of the tests' own, empty for every window, so that no
  // test reads or changes the user's settings or one test's choices another's.
  static QTemporaryDir settingsDir;
  const QString store = settingsDir.filePath(QStringLiteral("quorvane.ini"));
  QFile::remove(store);
  UserSettings::setTestStore(store);
}

std::unique_ptr<TForm1> MakeForm() {
  ResetSeams();
  auto form = std::make_unique<TForm1>();
  form->show();
  return form;
}

QStringList Items(const QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

QStringList Texts(const std::vector<SjisString>& texts) {
  QStringList out;
  for (const auto& t : texts) out << FromSjis(t);
  return out;
}

QByteArray Sjis(const QString& text) { return QByteArray::fromStdString(ToSjis(text)); }

void WriteSjisFile(const QString& path, const QString& text) {
  QFile file(path);
  QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
  QCOMPARE(file.write(Sjis(text)), static_cast<qint64>(Sjis(text).size()));
}

}  // namespace qv::test
