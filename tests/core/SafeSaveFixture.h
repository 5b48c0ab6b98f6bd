#pragma once
// A folder with a question file set in it, for the tests of saves that lose
// nothing (test_files_safe_save*.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "files/QuestionFileSet.h"
#include "files/SystemFiles.h"
#include "text/AppError.h"

namespace qv::test {

namespace fs = std::filesystem;

inline const std::string kOldText = "old text\r\n";
inline const std::string kOldHoles = "1,0,3,old\r\n";
inline const std::string kOldDecoys = "old decoy";
inline const std::vector<std::string> kSetNames = {"lesson.ana", "lesson.txt", "lesson.uso"};

inline QuestionSetContent NewSet(bool withDecoys = true) {
  return {"new text, longer than before\r\n", {{"2", "0", "3", "new"}, {"1", "5", "4", "text"}},
          withDecoys ? "decoy one\r\ndecoy two" : ""};
}

inline unsigned ModeOf(const fs::path& p) {
  return static_cast<unsigned>(fs::status(p).permissions() & fs::perms::mask);
}

class SafeSave : public ::testing::Test {
 protected:
  void PutOldSet() const {
    folder_.Put("lesson.txt", kOldText);
    folder_.Put("lesson.ana", kOldHoles);
    folder_.Put("lesson.uso", kOldDecoys);
  }
  // The three old files exactly as they were, and nothing else in the folder.
  void ExpectOldSet() const {
    EXPECT_EQ(folder_.Names(), kSetNames);
    EXPECT_EQ(folder_.Get("lesson.txt"), kOldText);
    EXPECT_EQ(folder_.Get("lesson.ana"), kOldHoles);
    EXPECT_EQ(folder_.Get("lesson.uso"), kOldDecoys);
  }
  // Saves and returns the error, which must be the file error of failingName.
  void ExpectSaveFails(const QuestionSetContent& content, FileOps& ops, const std::string& failingName,
                       SystemError err) const {
    try {
      WriteQuestionFileSet(folder_.PathOf("lesson.txt"), content, nullptr, ops);
      ADD_FAILURE() << "the save did not fail";
    } catch (const AppError& e) {
      EXPECT_EQ(e.kind(), AppError::Kind::CannotCreate);
      EXPECT_EQ(e.subject(), folder_.PathOf(failingName));
      EXPECT_EQ(e.detail(), FileErrorText(err));
    }
  }

  TempFolder folder_{"qv_safe_"};
};

}  // namespace qv::test
