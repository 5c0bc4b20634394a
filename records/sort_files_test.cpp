#include "records/sort_files.h"

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "testing/data_dir.h"

namespace fd {
namespace {

using testing::DataDir;

TEST(SortFile, LineIsNumberCommaQuotedKey) {
  EXPECT_EQ(sort_entry_line(17, "SMITH"), " 17 ,\"SMITH\"\r\n");
  DataDir data;
  PosixFileSystem fs(data.dir());
  auto out = fs.open_text_out("CUSTOMER.SRT");
  write_sort_entry(*out, 2, "ADAMS, JOHN");
  write_sort_entry(*out, 10, "");
  out->close();
  EXPECT_EQ(data.file_bytes("CUSTOMER.SRT"), " 2 ,\"ADAMS, JOHN\"\r\n 10 ,\"\"\r\n");
}

TEST(SortFile, ReadsRecordNumbersToTheEnd) {
  DataDir data;
  // A key holding a comma, blanks around the number, a line end without CR, a blank
  // line at the end and an end-of-file mark.
  data.write_file("LIST.SRT", " 2 ,\"ADAMS, JOHN\"\r\n  31,\"B\"\n 7 ,\"C\"\r\n\r\n\x1a");
  PosixFileSystem fs(data.dir());
  auto file = open_sort_file(fs, "LIST.SRT");
  ASSERT_TRUE(file);
  std::vector<int> records;
  while (auto r = read_sort_entry(*file)) records.push_back(*r);
  EXPECT_EQ(records, (std::vector<int>{2, 31, 7}));
  EXPECT_FALSE(open_sort_file(fs, "NONE.SRT"));

  // Keys with quotes and commas as the sort writes them.
  data.write_file("Q.SRT", sort_entry_line(4, "AB \"X\",Y") + sort_entry_line(5, "\",") + sort_entry_line(6, "C"));
  auto quoted = open_sort_file(fs, "Q.SRT");
  ASSERT_TRUE(quoted);
  records.clear();
  while (auto r = read_sort_entry(*quoted)) records.push_back(*r);
  EXPECT_EQ(records, (std::vector<int>{4, 5, 6}));

  data.write_file("EMPTY.SRT", "");
  auto empty = open_sort_file(fs, "EMPTY.SRT");
  ASSERT_TRUE(empty);
  EXPECT_FALSE(read_sort_entry(*empty));
}

// A last line without its line end was cut by a stopped write: the file is refused whole,
// however far into the line the cut fell. A line end (LF alone, or CR before a cut LF),
// blanks after it and the end-of-file mark are whole.
TEST(SortFile, AFileCutInItsLastLineIsRefused) {
  const std::string whole = sort_entry_line(2, "ADAMS") + sort_entry_line(31, "BAKER");
  struct Case {
    std::string text;
    bool cut;
  };
  const Case cases[] = {
      {whole, false},
      {"", false},
      {whole + "\r\n  \x1a", false},
      {whole.substr(0, whole.size() - 1), false},  // the CR arrived, the LF did not
      {" 2 ,\"ADAMS\"\n", false},
      {whole.substr(0, whole.size() - 2), true},  // the key's closing quote, without its line end
      {whole.substr(0, whole.size() - 5), true},  // inside the key
      {whole + " 4", true},                       // only the number of the next line
      {whole + " 4 ,\"C\x1a", true},
  };
  DataDir data;
  PosixFileSystem fs(data.dir());
  for (const Case& c : cases) {
    SCOPED_TRACE("text [" + c.text + "]");
    EXPECT_EQ(sort_text_cut(c.text), c.cut);
    data.write_file("CUSTOMER.SRT", c.text);
    if (c.cut) {
      try {
        open_sort_file(fs, "CUSTOMER.SRT");
        ADD_FAILURE() << "a cut file was opened";
      } catch (const SortFileCut& f) {
        EXPECT_EQ(f.number, failure::input_past_end);
      }
    } else {
      EXPECT_TRUE(open_sort_file(fs, "CUSTOMER.SRT"));
    }
  }
}

TEST(SortFile, ARecordNumberBeyondAnIntIsABadRecordNumber) {
  DataDir data;
  data.write_file("BIG.SRT", " 24444444444444 ,\"A\"\r\n-3000000000,\"B\"\r\n 5 ,\"C\"\r\n");
  PosixFileSystem fs(data.dir());
  auto file = open_sort_file(fs, "BIG.SRT");
  ASSERT_TRUE(file);
  for (int entry = 0; entry < 2; ++entry) {
    try {
      read_sort_entry(*file);
      ADD_FAILURE() << "entry " << entry << " was taken";
    } catch (const Failure& f) {
      EXPECT_EQ(f.number, failure::bad_record_number);
    }
  }
  // Each refused entry was read whole: the next one is where it was.
  EXPECT_EQ(read_sort_entry(*file), 5);
  EXPECT_FALSE(read_sort_entry(*file));
}

TEST(SortFile, PartFileNamesAndMergeControl) {
  EXPECT_EQ(part_file_name("CUSTOMER", 1), "CUSTOMER.S01");
  EXPECT_EQ(part_file_name("CUSTOMER", 2), "CUSTOMER.S02");
  EXPECT_EQ(part_file_name("B:LIST", 12), "B:LIST.S12");
  EXPECT_EQ(part_file_name("LIST", 123), "LIST.S23");
  DataDir data;
  PosixFileSystem fs(data.dir());
  write_merge_control(fs, "B:CUSTOMER", 2);
  EXPECT_EQ(data.file_bytes("MRGCON"), "B:CUSTOMER\r\n 2\r\n");
}

TEST(Messages, MissingOrEmptyFileGivesFifteenEmptyLines) {
  for (bool exists : {false, true}) {
    DataDir data;
    if (exists) data.write_file(stmess_file_name, "");
    PosixFileSystem fs(data.dir());
    MessageLines lines = read_messages(fs);
    for (const auto& m : lines)
      for (const auto& l : m) EXPECT_EQ(l, "");
    write_messages(fs, lines);
    std::string fifteen;
    for (int i = 0; i < 15; ++i) fifteen += "\r\n";
    EXPECT_EQ(data.file_bytes(stmess_file_name), fifteen);
  }
}

TEST(Messages, LinesArePaddedByFiftyAndCutToSixty) {
  DataDir data;
  std::string text = "ABC\r\n" + std::string(70, 'L') + "\r\n";
  for (int i = 3; i <= 15; ++i) text += "LINE " + std::to_string(i) + "\r\n";
  data.write_file(stmess_file_name, text);
  PosixFileSystem fs(data.dir());
  MessageLines lines = read_messages(fs);
  EXPECT_EQ(lines[0][0], "ABC" + std::string(50, ' '));
  EXPECT_EQ(lines[0][1], std::string(60, 'L'));
  EXPECT_EQ(lines[0][2], "LINE 3" + std::string(50, ' '));
  EXPECT_EQ(lines[4][2], "LINE 15" + std::string(50, ' '));

  // Written as held; read again, a short line is padded once more, up to 60.
  write_messages(fs, lines);
  EXPECT_EQ(data.file_bytes(stmess_file_name).substr(0, 55), "ABC" + std::string(50, ' ') + "\r\n");
  EXPECT_EQ(read_messages(fs)[0][0], "ABC" + std::string(57, ' '));
  EXPECT_EQ(read_messages(fs)[0][1], lines[0][1]);
}

TEST(Messages, FileEndingBeforeTheFifteenthLineIsAFileError) {
  DataDir data;
  std::string text;
  for (int i = 1; i <= 14; ++i) text += "LINE\r\n";
  data.write_file(stmess_file_name, text);
  try {
    read_messages(PosixFileSystem(data.dir()));
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.number, failure::input_past_end);
  }
}

}  // namespace
}  // namespace fd
