#pragma once
// The exporter's tests run from the repository root, where the sample's
// relative paths lead, with a temporary folder for what they write.
#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace qv::exporter {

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
