#pragma once
// The exporter's tests run from the repository root, where the sample's
// relative paths lead, with a temporary folder for what they write.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <sstream>

#include "ExportCommand.h"

namespace qv::exporter {

// The exporter run in this process: its exit status, and what it wrote to
// standard error when err is given.
inline int ExportStatus(const QStringList& args, QString* err = nullptr) {
  std::ostringstream out, errs;
  const int status = RunCommand(args, out, errs);
  if (err) *err = QString::fromStdString(errs.str());
  return status;
}

// A file's bytes; none when it cannot be read.
inline QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousDir_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral(QV_SOURCE_DIR)));
    ASSERT_TRUE(dir_.isValid());
  }
  void TearDown() override { QDir::setCurrent(previousDir_); }

  QString Path(const QString& name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
  QString previousDir_;
};

}  // namespace qv::exporter
