#pragma once
// The shared file, colour and font dialogs, behind one seam so that window
// tests can answer them (a chosen name, several names, a colour, a font, or
// cancel) and read how they were set up.
#include <QColor>
#include <QFont>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace qv {

// Filters are written as "description|pattern|description|pattern"; this gives
// the dialog's form, each description with its patterns shown once.
QString QtFilterFromPairs(const QString& pairs);

class FileDialog {
 public:
  // Save dialog; proposed is the file name offered (may be empty). Empty result: cancelled.
  static QString getSaveFileName(QWidget* parent, const QString& filter, const QString& proposed);
  // Open dialog allowing several files; empty list: cancelled.
  static QStringList getOpenFileNames(QWidget* parent, const QString& filter);

  // Test seam: answers are taken in order; an empty answer means cancel.
  static void setNextFileName(const QString& name);
  static void setNextFileNames(const QStringList& names);
  static void setNextCancel();
  static void resetTestMode(bool on);
  // How the last dialog was set up.
  static QString lastFilter();
  static QString lastProposed();
};

class ColorDialog {
 public:
  // Opens with initial; nullopt when cancelled.
  static std::optional<QColor> getColor(QWidget* parent, const QColor& initial);
  static void setNextColor(std::optional<QColor> color);
  static void resetTestMode(bool on);
  static QColor lastInitial();
};

class FontDialog {
 public:
  static std::optional<QFont> getFont(QWidget* parent, const QFont& initial);
  static void setNextFont(std::optional<QFont> font);
  static void resetTestMode(bool on);
  static QFont lastInitial();
};

}  // namespace qv
