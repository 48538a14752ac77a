// The check a finished workbook must pass before it may replace a good one: a zip cut short,
// damaged or missing a part fails; a whole workbook passes.
#include "export/workbook_check.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "export/xlsx_export.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

using Parts = std::vector<std::pair<std::string, std::string>>;

// Binary mode keeps each byte as it is on disk; a missing file gives an empty string.
std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content, and the file is closed when the statement ends, before the check
// reads it.
void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A zip holding exactly these parts, deflated.
bool MakeZip(const fs::path& path, const Parts& parts) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) return false;
  bool ok = true;
  for (const auto& [name, text] : parts) {
    // After the first failure the short circuit skips the remaining parts, but the function still
    // goes on to close the archive.
    ok = ok &&
         zipOpenNewFileInZip64(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                               Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
         zipWriteInFileInZip(zip, text.data(), static_cast<unsigned>(text.size())) == ZIP_OK &&
         zipCloseFileInZip(zip) == ZIP_OK;
  }
  // zipClose stands first so that it runs even when ok is already false; otherwise the handle
  // would leak.
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// The order matters: With and Without pick a part by its index, 0 for the content types, 1 for the
// workbook and 2 for the sheet. Each text ends with its closing tag and a newline, which the check
// has to accept as complete.
const Parts kMinimalWorkbook = {
    {"[Content_Types].xml", "<?xml version=\"1.0\"?>\n<Types></Types>\n"},
    {"xl/workbook.xml", "<?xml version=\"1.0\"?>\n<workbook></workbook>\n"},
    {"xl/worksheets/sheet1.xml", "<?xml version=\"1.0\"?>\n<worksheet><sheetData/></worksheet>\n"},
};

class WorkbookCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = fs::temp_directory_path() / "tarnwick-check-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A real workbook of a few hundred rows, as the export writes it.
  fs::path RealWorkbook() {
    RecordTable list{{"设备地址", "上传时间", "状态"}, {}};
    // The rows also make the sheet long enough for FlipInSheet, which changes a byte 200 places
    // after the start of the part's name.
    for (int i = 0; i < 300; ++i) {
      list.rows.push_back({std::to_string(10000000 + i), "2024-05-06 10:11:12.345", "正常"});
    }
    const fs::path path = dir_ / "good.xlsx";
    const ExportResult written = ExportRecordList(path.string(), kDefaultSheetName, list);
    // EXPECT, since ASSERT cannot be used in a function that returns a path.
    EXPECT_TRUE(written.ok()) << written.error().reason;
    return path;
  }

  fs::path dir_;
};

TEST_F(WorkbookCheckTest, AWholeWorkbookPasses) {
  const ExportResult real = CheckWorkbookFile(RealWorkbook().string());
  EXPECT_TRUE(real.ok()) << real.error().reason;

  // Passing with three parts shows that the check does not insist on the other parts a real export
  // may contain.
  const fs::path minimal = dir_ / "minimal.xlsx";
  ASSERT_TRUE(MakeZip(minimal, kMinimalWorkbook));
  const ExportResult checked = CheckWorkbookFile(minimal.string());
  EXPECT_TRUE(checked.ok()) << checked.error().reason;
}

// The damage is a function on the file's bytes, because the workbook is written anew in each test
// and its bytes are not known when the table is built.
struct Damage {
  const char* name;
  std::function<std::string(std::string)> apply;  // the good file's bytes -> the damaged ones
  const char* reason;                             // part of the reason
  friend void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }
};

// Takes the folder and RealWorkbook from the fixture and adds only the parameter interface, as
// TestWithParam would bring in a second Test base.
class WorkbookDamageTest : public WorkbookCheckTest,
                           public ::testing::WithParamInterface<Damage> {};

TEST_P(WorkbookDamageTest, DamagedWorkbookFails) {
  const fs::path path = RealWorkbook();
  // Damages the good file in place, so the bytes are the only thing that differs from a workbook
  // that passes.
  Write(path, GetParam().apply(Bytes(path)));
  const ExportResult checked = CheckWorkbookFile(path.string());
  ASSERT_FALSE(checked.ok());
  EXPECT_NE(checked.error().reason.find(GetParam().reason), std::string::npos)
      << checked.error().reason;
  // Whatever the damage, the user reads the same cause; the differences are kept in the reason. A
  // systemError of 0 says that no system call is blamed.
  EXPECT_EQ(checked.error().cause.Text(), "导出的文件不完整，磁盘空间可能不足");
  EXPECT_EQ(checked.error().systemError, 0);
}

// Flips every bit of one byte inside the compressed data of the sheet.
std::string FlipInSheet(std::string bytes) {
  // The first match is in the part's local header, just ahead of its data; the zip directory,
  // which repeats the name, comes at the end of the file.
  const std::size_t name = bytes.find("xl/worksheets/sheet1.xml");
  // An empty result is reported as "not a complete zip", which lacks "sheet1.xml", so the test
  // fails visibly if the part is not found.
  if (name == std::string::npos) return {};
  bytes[name + 200] = static_cast<char>(~bytes[name + 200]);
  return bytes;
}

// The end record of a zip without a comment is 22 bytes long, so cutting 10 leaves it incomplete
// while the sheet data stays whole. The names become part of the test names, so they must be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Damages, WorkbookDamageTest,
    ::testing::Values(
        Damage{"Empty", [](std::string) { return std::string(); }, "not a complete zip"},
        Damage{"CutInHalf", [](std::string b) { return b.substr(0, b.size() / 2); },
               "not a complete zip"},
        // Into the end record that says where the directory is: "not a complete zip" or
        // "damaged zip directory", as far as the reader gets.
        Damage{"EndRecordCut", [](std::string b) { return b.substr(0, b.size() - 10); }, "zip"},
        Damage{"NotAZip", [](std::string) { return std::string("<html>not a workbook</html>"); },
               "not a complete zip"},
        Damage{"SheetDataDamaged", FlipInSheet, "sheet1.xml"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Contents {
  const char* name;
  Parts parts;
  const char* reason;
  friend void PrintTo(const Contents& c, std::ostream* os) { *os << c.name; }
};

class WorkbookContentsTest : public WorkbookCheckTest,
                             public ::testing::WithParamInterface<Contents> {};

// The zip itself is well formed here, so a failure can only come from the parts it holds.
TEST_P(WorkbookContentsTest, IncompleteContentsFail) {
  const fs::path path = dir_ / "made.xlsx";
  ASSERT_TRUE(MakeZip(path, GetParam().parts));
  const ExportResult checked = CheckWorkbookFile(path.string());
  ASSERT_FALSE(checked.ok());
  EXPECT_NE(checked.error().reason.find(GetParam().reason), std::string::npos)
      << checked.error().reason;
}

// Works on a copy, so the shared list stays intact for other rows. The index must be below 3; it
// is not checked.
Parts With(std::size_t index, std::string text) {
  Parts parts = kMinimalWorkbook;
  parts[index].second = std::move(text);
  return parts;
}

// The parts after the removed one move down, but only in this copy.
Parts Without(std::size_t index) {
  Parts parts = kMinimalWorkbook;
  parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(index));
  return parts;
}

// A required part that is absent is reported as missing, while one that is present but empty
// counts as cut off.
INSTANTIATE_TEST_SUITE_P(
    Contents, WorkbookContentsTest,
    ::testing::Values(
        Contents{"NoSheet", Without(2), "xl/worksheets/sheet1.xml is missing"},
        Contents{"NoWorkbook", Without(1), "xl/workbook.xml is missing"},
        Contents{"NoContentTypes", Without(0), "[Content_Types].xml is missing"},
        // What a library zips when its temporary sheet text was cut short by a full disk.
        Contents{"SheetCutShort",
                 With(2, "<?xml version=\"1.0\"?>\n<worksheet><sheetData><row r=\"1\">"),
                 "sheet1.xml is cut off"},
        Contents{"EmptySheet", With(2, ""), "sheet1.xml is cut off"},
        Contents{"OtherPartCutShort",
                 [] {
                   // The lambda is called on the spot to add a fourth part. The minimal workbook
                   // passes without it, yet once present it must be complete too.
                   Parts parts = kMinimalWorkbook;
                   parts.push_back({"xl/styles.xml", "<styleSheet><fonts count=\"1\"><fo"});
                   return parts;
                 }(),
                 "xl/styles.xml is cut off"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick
