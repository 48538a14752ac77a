#include "ports/com_numbers.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "base/outside_file.h"
#include "export/temp_file.h"
#include "text/translate_noop.h"

namespace tarnwick {

namespace fs = std::filesystem;

namespace {

// A line for each adapter ever seen: a few kilobytes in a lifetime.
constexpr std::size_t kMaxComNumbersBytes = 1u << 20;

// "COM123" -> 123; 0 when it is not a number of the assigned range.
int AssignedNumber(const std::string& word) {
  if (word.size() < 4 || word.compare(0, 3, "COM") != 0 || word.size() > 6) return 0;
  int n = 0;
  for (std::size_t i = 3; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return 0;
    n = n * 10 + (word[i] - '0');
  }
  return n >= kFirstAssignedCom && n <= kLastAssignedCom ? n : 0;
}

}  // namespace

ComNumbers::Loaded ComNumbers::Parse(const std::string& text) {
  Loaded out;
  std::istringstream in(text);
  std::string line;
  int bad = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const auto space = line.find(' ');
    const int n = space == std::string::npos ? 0 : AssignedNumber(line.substr(0, space));
    const std::string identity = space == std::string::npos ? "" : line.substr(space + 1);
    ComNumbers& c = out.numbers;
    // An adapter's identity (serial number, bus path) never holds a control character; one
    // that does (a stray carriage return of a hand-edited file) would not be written back the
    // same.
    const bool control = std::any_of(identity.begin(), identity.end(),
                                     [](char ch) { return static_cast<unsigned char>(ch) < 0x20; });
    if (n == 0 || identity.empty() || control || c.byNumber_.count(n) ||
        c.byIdentity_.count(identity)) {
      ++bad;
      continue;
    }
    c.byIdentity_[identity] = n;
    c.byNumber_[n] = identity;
  }
  if (bad > 0) {
    out.problem = QT_TRANSLATE_NOOP("core", "串口编号文件有无法识别的行，已跳过");
    out.numbers.changed_ = true;  // the next save writes the file clean
  }
  return out;
}

ComNumbers::Loaded ComNumbers::Load(const std::string& path) {
  auto text = ReadOutsideFile(path, kMaxComNumbersBytes);
  if (!text.ok()) {
    if (text.error().problem == OutsideFileProblem::Missing) return {};
    Loaded out;
    out.problem = QT_TRANSLATE_NOOP("core", "串口编号文件无法读取");
    return out;
  }
  return Parse(text.value());
}

std::string ComNumbers::Text() const {
  std::string out = "# COM numbers of USB adapters (serial number or bus path)\n";
  for (const auto& [n, identity] : byNumber_)
    out += "COM" + std::to_string(n) + " " + identity + "\n";
  return out;
}

Result<void> ComNumbers::Save(const std::string& path) const {
  std::error_code ec;
  const fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // Replaced only when it is a regular file: a FIFO or a device put in its place stays.
  TempFileBeside temp;
  bool written = temp.Create(path).ok();
  if (written) {
    std::ofstream out(temp.Path(), std::ios::binary | std::ios::trunc);
    out << Text();
    out.close();
    written = out && temp.Commit().ok();
  }
  if (!written) return Failure{std::string(QT_TRANSLATE_NOOP("core", "串口编号文件无法写入"))};
  return {};
}

int ComNumbers::NumberOf(const std::string& identity) const {
  const auto it = byIdentity_.find(identity);
  return it == byIdentity_.end() ? 0 : it->second;
}

std::string ComNumbers::IdentityAt(int number) const {
  const auto it = byNumber_.find(number);
  return it == byNumber_.end() ? std::string() : it->second;
}

int ComNumbers::Assign(const std::string& identity, const std::set<int>& taken) {
  if (identity.empty()) return 0;
  if (const int n = NumberOf(identity)) return n;
  for (int n = kFirstAssignedCom; n <= kLastAssignedCom; ++n) {
    if (taken.count(n) || byNumber_.count(n)) continue;
    byIdentity_[identity] = n;
    byNumber_[n] = identity;
    changed_ = true;
    return n;
  }
  return 0;
}

std::string DefaultComNumbersPath() {
  std::string root;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    root = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    root = std::string(home) + "/.local/share";
  }
  return root.empty() ? root : root + "/tarnwick/com-numbers";
}

}  // namespace tarnwick
