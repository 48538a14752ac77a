/*
 * Reads a finished workbook back as a zip archive to learn whether it was written completely.
 * CheckWorkbookFile walks the entries, inflates each one to its end and looks at the closing text
 * of the XML parts; the first problem ends the walk with a failure that names the path. A last
 * pass over the required parts catches those that never turned up. In a build without minizip the
 * check fails for each file.
 */
#include "export/workbook_check.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#if __has_include(<unzip.h>)
#include <unzip.h>
#include "text/translate_noop.h"
#define TARNWICK_HAVE_MINIZIP 1
#endif

namespace tarnwick {

namespace {

#ifdef TARNWICK_HAVE_MINIZIP
constexpr std::string_view kIncompleteText =
    QT_TRANSLATE_NOOP("core", "导出的文件不完整，磁盘空间可能不足");

struct RequiredPart {
  std::string_view name;
  std::string_view closingTag;
};

// Each of these must be present and end in its own closing tag; found in CheckWorkbookFile uses
// the same indexes.
constexpr std::array<RequiredPart, 3> kRequiredParts = {{
    {"[Content_Types].xml", "</Types>"},
    {"xl/workbook.xml", "</workbook>"},
    {"xl/worksheets/sheet1.xml", "</worksheet>"},
}};

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.remove_suffix(1);
  }
  return text;
}

ExportFailure Incomplete(const std::string& path, const std::string& what) {
  return OtherExportFailure({kIncompleteText}, path + ": " + what);
}

// Lets unique_ptr close the archive on each early return.
struct ZipCloser {
  void operator()(void* zip) const { unzClose(zip); }
};
#endif

}  // namespace

Result<void, ExportFailure> CheckWorkbookFile(const std::string& path) {
#ifndef TARNWICK_HAVE_MINIZIP
  // Without a way to check the file, a good workbook is never put at risk.
  return OtherExportFailure({QT_TRANSLATE_NOOP("core", "程序缺少检查文件的组件(minizip)")},
                            "built without minizip");
#else
  std::unique_ptr<void, ZipCloser> zip(unzOpen64(path.c_str()));
  if (!zip) return Incomplete(path, "not a complete zip archive");

  std::array<bool, kRequiredParts.size()> found{};
  std::vector<char> chunk(64 * 1024);
  int step = unzGoToFirstFile(zip.get());
  while (step == UNZ_OK) {
    // Zero-filled and offered one byte short, so the name stays terminated even when it is cut at
    // 511 characters.
    std::array<char, 512> name{};
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip.get(), &info, name.data(), name.size() - 1, nullptr, 0, nullptr,
                                0) != UNZ_OK) {
      return Incomplete(path, "unreadable directory entry");
    }
    const std::string entry(name.data());
    if (unzOpenCurrentFile(zip.get()) != UNZ_OK) return Incomplete(path, "cannot open " + entry);
    // Read whole: the checksum is compared only once the last byte has been inflated. The
    // end of the text is kept to see that the part was not cut off.
    std::string tail;
    int got = 0;
    while ((got = unzReadCurrentFile(zip.get(), chunk.data(),
                                     static_cast<unsigned>(chunk.size()))) > 0) {
      tail.append(chunk.data(), static_cast<std::size_t>(got));
      // 256 bytes hold the longest closing tag and some trailing blanks, while memory stays
      // bounded for large sheets.
      if (tail.size() > 256) tail.erase(0, tail.size() - 256);
    }
    // Closed before `got` is tested, so the entry is closed after a read error too; this call also
    // reports the checksum result.
    const int closed = unzCloseCurrentFile(zip.get());
    if (got < 0) return Incomplete(path, entry + " cannot be read back");
    if (closed == UNZ_CRCERROR) return Incomplete(path, entry + " has a wrong checksum");
    if (closed != UNZ_OK) return Incomplete(path, entry + " cannot be read back");

    const std::string_view text = TrimRight(tail);
    // Entries with other extensions need no particular ending and rest on the read and checksum
    // tests.
    if ((EndsWith(entry, ".xml") || EndsWith(entry, ".rels")) && !EndsWith(text, ">")) {
      return Incomplete(path, entry + " is cut off");
    }
    for (std::size_t k = 0; k < kRequiredParts.size(); ++k) {
      if (entry != kRequiredParts[k].name) continue;
      if (!EndsWith(text, kRequiredParts[k].closingTag)) {
        return Incomplete(path, entry + " is cut off");
      }
      found[k] = true;
    }
    step = unzGoToNextFile(zip.get());
  }
  // The loop also stops on errors; only the end-of-list code means the whole directory was walked.
  if (step != UNZ_END_OF_LIST_OF_FILE) return Incomplete(path, "damaged zip directory");
  for (std::size_t k = 0; k < kRequiredParts.size(); ++k) {
    if (!found[k]) return Incomplete(path, std::string(kRequiredParts[k].name) + " is missing");
  }
  return {};
#endif
}

}  // namespace tarnwick
