/*
 * Exercises a list of files to print from, kept as parallel columns of path, file name and pattern
 * digit that must always describe the same rows. Two pieces of state steer it: the selected row,
 * which may be absent, and the current pattern, which lasts when rows go. Files added take the
 * current pattern's digit, while choosing a pattern or clicking a row writes that digit into the
 * selected row. The order of calls therefore decides the digits, and most tests check the columns
 * after a short sequence of them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "setup/SelectionList.h"

namespace qv {
namespace {

using Lines = std::vector<std::string>;

// The three lists always describe the same rows.
void ExpectRows(const SelectionList& list, const Lines& paths, const Lines& names,
                const Lines& digits) {
  // Compares every column in full, so a change that updates one and forgets another fails here.
  EXPECT_EQ(list.slSelectFile(), paths);
  EXPECT_EQ(list.lbSelectFile(), names);
  EXPECT_EQ(list.lbSelectAP(), digits);
  EXPECT_EQ(list.size(), paths.size());
}

SelectionList ListOfThree(int pattern) {
  SelectionList list;
  // The pattern comes first because files take their digit when they are added. With nothing
  // selected, a later choice would leave the rows as they were.
  list.ChoosePattern(pattern);
  list.AddFiles({"C:\\w\\a.ana", "C:\\w\\b.ana", "C:\\w\\c.ana"});
  return list;
}

TEST(SelectionList, StartsEmptyWithPatternOne) {
  const SelectionList list;
  ExpectRows(list, {}, {}, {});
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.selectedRow(), std::nullopt);
  EXPECT_EQ(list.currentPattern(), 1);
  EXPECT_EQ(list.currentPatternDigit(), "1");
}

TEST(SelectionList, AddedFilesGetTheCurrentDigitInTheDialogsOrder) {
  SelectionList list = ListOfThree(2);
  ExpectRows(list, {"C:\\w\\a.ana", "C:\\w\\b.ana", "C:\\w\\c.ana"},
             {"a.ana", "b.ana", "c.ana"}, {"2", "2", "2"});
  EXPECT_EQ(list.selectedRow(), std::nullopt);

  // The same file again is another row; the selection stays where it was.
  list.ClickRow(1);
  // Row 1 is selected, so this rewrites its digit from 2 to 4 as well as setting the digit for the
  // file added next. That gives 2, 4, 2, 4.
  list.ChoosePattern(4);
  list.AddFiles({"C:\\w\\a.ana"});
  ExpectRows(list, {"C:\\w\\a.ana", "C:\\w\\b.ana", "C:\\w\\c.ana", "C:\\w\\a.ana"},
             {"a.ana", "b.ana", "c.ana", "a.ana"}, {"2", "4", "2", "4"});
  EXPECT_EQ(list.selectedRow(), 1u);

  list.AddFiles({});
  EXPECT_EQ(list.size(), 4u);
}

TEST(SelectionList, FileNamesAreCutAtTheLastRealSeparator) {
  SelectionList list;
  // The second byte of this character is 0x5C, the same as a backslash. A search by single bytes
  // would cut ソ.ana inside ソ and leave .ana, so the split has to step over double-byte characters.
  const std::string hyo = "\x95\x5C";  // 表
  const std::string so = "\x83\x5C";   // ソ
  // Also covers a drive letter without a backslash, forward slashes and a name with no separator
  // at all.
  list.AddFiles({"C:\\" + hyo + "\\x.ana", "C:\\" + so + "\\" + so + ".ana", "D:y.ana",
                 "/home/t/z.ana", "plain.ana"});
  EXPECT_EQ(list.lbSelectFile(),
            (Lines{"x.ana", so + ".ana", "y.ana", "z.ana", "plain.ana"}));
}

TEST(SelectionList, ChoosingAPatternWithoutSelectionChangesNoRow) {
  SelectionList list = ListOfThree(1);
  // Without a selection the choice only sets the digit for files added later, as the 3 on the
  // fourth row shows.
  list.ChoosePattern(3);
  EXPECT_EQ(list.lbSelectAP(), (Lines{"1", "1", "1"}));
  list.AddFiles({"C:\\w\\d.ana"});
  EXPECT_EQ(list.lbSelectAP(), (Lines{"1", "1", "1", "3"}));
}

TEST(SelectionList, ChoosingAPatternMarksTheSelectedRow) {
  SelectionList list = ListOfThree(1);
  list.ClickRow(1);
  for (int pattern = 1; pattern <= 4; ++pattern) {
    SCOPED_TRACE(pattern);
    list.ChoosePattern(pattern);
    EXPECT_EQ(list.currentPattern(), pattern);
    EXPECT_EQ(list.lbSelectAP(), (Lines{"1", std::to_string(pattern), "1"}));
    EXPECT_EQ(list.selectedRow(), 1u);
  }
  // No such item: nothing changes.
  for (int pattern : {0, 5, -1}) {
    list.ChoosePattern(pattern);
    EXPECT_EQ(list.currentPattern(), 4);
    EXPECT_EQ(list.lbSelectAP(), (Lines{"1", "4", "1"}));
  }
}

TEST(SelectionList, ClickingARowSelectsItAndGivesItTheCurrentPattern) {
  SelectionList list = ListOfThree(1);
  list.ChoosePattern(3);
  list.ClickRow(0);
  EXPECT_EQ(list.selectedRow(), 0u);
  EXPECT_EQ(list.lbSelectAP(), (Lines{"3", "1", "1"}));
  list.ClickRow(0);  // already the current pattern: stays
  EXPECT_EQ(list.lbSelectAP(), (Lines{"3", "1", "1"}));
  // The selection moves on, but row 0 keeps the 3 it was given: a click writes to the clicked row
  // only.
  list.ClickRow(2);
  EXPECT_EQ(list.selectedRow(), 2u);
  EXPECT_EQ(list.lbSelectAP(), (Lines{"3", "1", "3"}));
  // Three rows have indexes 0 to 2, so 3 is the first one out of range.
  list.ClickRow(3);  // below the last row: nothing changes
  EXPECT_EQ(list.selectedRow(), 2u);
  EXPECT_EQ(list.lbSelectAP(), (Lines{"3", "1", "3"}));
}

TEST(SelectionList, RemovingTheSelectedRowLeavesNoSelection) {
  SelectionList list = ListOfThree(2);
  list.RemoveSelected();  // nothing selected: nothing removed
  EXPECT_EQ(list.size(), 3u);

  list.ClickRow(1);
  list.RemoveSelected();
  ExpectRows(list, {"C:\\w\\a.ana", "C:\\w\\c.ana"}, {"a.ana", "c.ana"}, {"2", "2"});
  // The selection does not pass to the row that moved up, so pressing remove again takes nothing.
  EXPECT_EQ(list.selectedRow(), std::nullopt);
  list.RemoveSelected();  // pressed again: nothing
  EXPECT_EQ(list.size(), 2u);

  // Index 1 is now c.ana, since the rows close up after a removal.
  list.ClickRow(1);
  list.RemoveSelected();
  list.ClickRow(0);
  list.RemoveSelected();
  ExpectRows(list, {}, {}, {});
  list.RemoveSelected();
  EXPECT_TRUE(list.empty());
}

TEST(SelectionList, RemoveAllEmptiesTheThreeLists) {
  SelectionList empty;
  empty.RemoveAll();
  ExpectRows(empty, {}, {}, {});

  SelectionList list = ListOfThree(4);
  list.ClickRow(2);
  list.RemoveAll();
  ExpectRows(list, {}, {}, {});
  EXPECT_EQ(list.selectedRow(), std::nullopt);
  // Emptying the list drops rows and selection but not the pattern, so files added next would get
  // 4.
  EXPECT_EQ(list.currentPattern(), 4);
}

TEST(SelectionList, ProjectRowsReplaceTheListWithTheirDigitsAsRead) {
  SelectionList list = ListOfThree(2);
  // Selects a row first, so that the check below shows ClearRows dropping the selection too.
  list.ClickRow(0);
  list.ClearRows();
  // The digit passed in is kept although the current pattern is 2, unlike with AddFiles.
  list.AddRow("C:\\p\\x.ana", "3");
  list.AddRow("C:\\p\\y.ana", "1");
  ExpectRows(list, {"C:\\p\\x.ana", "C:\\p\\y.ana"}, {"x.ana", "y.ana"}, {"3", "1"});
  EXPECT_EQ(list.selectedRow(), std::nullopt);
  EXPECT_EQ(list.currentPattern(), 2);  // a project does not hold the current pattern
}

}  // namespace
}  // namespace qv
