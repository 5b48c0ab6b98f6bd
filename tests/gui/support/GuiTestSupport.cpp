/*
 * Gives each window test a known starting state, and the conversions and measurements its checks
 * need. MakeForm runs ResetSeams before it constructs the window, so the settings store, dialogs
 * and fonts are already replaced when the window's own code starts. Texts pass between Qt strings
 * and Shift-JIS through the codec, and painted pixels are taken from the screen's picture of the
 * window.
 */
#include "GuiTestSupport.h"

#include <QFile>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>

#include "Cp932Codec.h"
#include "Dialogs.h"
#include "Fonts.h"
#include "MessageBox.h"
#include "UserSettings.h"

namespace qv::test {

QString UserSettingsPath() {
  // Static, so every call names the same directory, which is removed when the program ends.
  static const QTemporaryDir dir;
  return dir.filePath(QStringLiteral("user-settings.ini"));
}

void ResetSeams() {
  QFile::remove(UserSettingsPath());
  UserSettings::SetStoreForTests(UserSettingsPath());
  MessageBox::setTestMode(true);
  FileDialog::resetTestMode(true);
  ColorDialog::resetTestMode(true);
  FontDialog::resetTestMode(true);
  InstallFontSubstitutions();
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

int RedPixelsPainted(const QWidget* widget) {
  const QWidget* window = widget->window();
  // The picture covers the whole window, so the scan starts at the widget's corner within it and
  // stops at the picture's edge.
  const QPoint corner = widget->mapTo(window, QPoint(0, 0));
  const QImage painted = window->screen()->grabWindow(window->winId()).toImage();
  int count = 0;
  for (int y = corner.y(); y < corner.y() + widget->height() && y < painted.height(); ++y) {
    for (int x = corner.x(); x < corner.x() + widget->width() && x < painted.width(); ++x) {
      const QColor c = painted.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++count;
    }
  }
  return count;
}

}  // namespace qv::test
