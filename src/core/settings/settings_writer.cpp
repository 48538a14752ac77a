#include "settings/settings_writer.h"

#include <ini.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "base/outside_file.h"
#include "export/temp_file.h"
#include "settings/ini_value.h"
#include "settings/settings_reader.h"

namespace tarnwick {
namespace {

// The longest line the parser takes whole: it reads a line into INI_MAX_LINE bytes, the line
// end and the terminating zero included.
constexpr std::size_t kMaxLineBytes = INI_MAX_LINE - 2;

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (IsBlank(text.front()) || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

struct Line {
  std::string text;  // without its line end
  std::string end;   // "\n", "\r\n" or "" (the last line of a file without a final line end)
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    std::string_view body = text.substr(0, newline);
    std::string end;
    if (newline != std::string_view::npos) {
      end = "\n";
      if (body.ends_with('\r')) {
        body.remove_suffix(1);
        end = "\r\n";
      }
      text.remove_prefix(newline + 1);
    } else {
      text = {};
    }
    lines.push_back({std::string(body), std::move(end)});
  }
  return lines;
}

}  // namespace

std::string WithSetting(std::string_view text, const SettingSpec& spec, std::string_view value) {
  std::vector<Line> lines = SplitLines(text);
  const std::string newline = !lines.empty() && lines.front().end == "\r\n" ? "\r\n" : "\n";
  std::string entry(NameOf(spec));
  entry += '=';
  entry += IniValueWritten(value);

  // Read as the parser reads: a section's name is what stands between the brackets; a key is
  // what comes before the first '=' or ':'; an indented line after a key continues its value.
  bool inSection = false;
  bool afterKey = false;
  bool replacedKey = false;  // the key before is the one replaced: its continuations go
  bool replaced = false;
  std::vector<bool> dropped(lines.size(), false);
  std::size_t insertAfter = lines.size();  // the section's header or its last key's last line
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view body = lines[i].text;
    if (i == 0 && body.starts_with(kBom)) body.remove_prefix(kBom.size());
    const std::string_view trimmed = Trimmed(body);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') continue;
    if (trimmed.front() == '[') {
      const std::size_t close = trimmed.find(']');
      inSection = close != std::string_view::npos &&
                  SameWord(trimmed.substr(1, close - 1), SectionOf(spec));
      afterKey = false;
      if (inSection) insertAfter = i;
      continue;
    }
    if (afterKey && IsBlank(body.front())) {
      if (replacedKey) dropped[i] = true;
      if (inSection) insertAfter = i;
      continue;
    }
    const std::size_t separator = trimmed.find_first_of("=:");
    afterKey = separator != std::string_view::npos;
    replacedKey = false;
    if (!inSection || !afterKey) continue;
    insertAfter = i;
    if (SameWord(Trimmed(trimmed.substr(0, separator)), NameOf(spec))) {
      // A line the byte-order mark began keeps it.
      lines[i].text = lines[i].text.substr(0, lines[i].text.size() - body.size()) + entry;
      replaced = replacedKey = true;
    }
  }
  for (std::size_t i = lines.size(); i-- > 0;) {
    if (dropped[i]) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
  }

  if (!replaced) {
    if (insertAfter < lines.size()) {
      Line& before = lines[insertAfter];
      if (before.end.empty()) before.end = newline;
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAfter) + 1, {entry, newline});
    } else {
      if (!lines.empty()) {
        if (lines.back().end.empty()) lines.back().end = newline;
        if (!Trimmed(lines.back().text).empty()) lines.push_back({"", newline});
      }
      lines.push_back({"[" + std::string(SectionOf(spec)) + "]", newline});
      lines.push_back({entry, newline});
    }
  }

  std::string out;
  out.reserve(text.size() + entry.size() + 16);
  for (const Line& line : lines) {
    out += line.text;
    out += line.end;
  }
  return out;
}

bool SettingLineFits(const SettingSpec& spec, std::string_view value) {
  return NameOf(spec).size() + 1 + IniValueWritten(value).size() <= kMaxLineBytes;
}

Result<void> StoreSetting(const SettingsFile& file, Setting setting, std::string_view value) {
  const SettingSpec& spec = SpecOf(setting);
  if (file.path.empty()) return Failure{"there is no settings file (no home folder)"};
  if (!file.usable) return Failure{file.path + " is not a regular file"};
  if (!SettingLineFits(spec, value)) {
    return Failure{std::string("the value of ") + spec.key + " is too long for one line"};
  }
  // Read now, whatever `file` said when it was found: what is there is what must be kept.
  std::string text;
  auto read = ReadOutsideFile(file.path, kMaxSettingsFileBytes);
  if (read.ok()) {
    text = std::move(read).value();
  } else if (read.error().problem != OutsideFileProblem::Missing) {
    // Never replace a file whose settings could not be read: they would be lost.
    return Failure{read.error().reason};
  }
  const std::string updated = WithSetting(text, spec, value);
  if (updated == text) return {};

  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(file.path).parent_path(), error);
  TempFileBeside temp;
  if (auto created = temp.Create(file.path); !created.ok()) {
    return Failure{created.error().reason};
  }
  {
    errno = 0;
    std::ofstream out(temp.Path(), std::ios::binary | std::ios::trunc);
    out.write(updated.data(), static_cast<std::streamsize>(updated.size()));
    out.close();
    if (!out) return Failure{"cannot write " + temp.Path()};
  }
  if (auto committed = temp.Commit(); !committed.ok()) return Failure{committed.error().reason};
  return {};
}

}  // namespace tarnwick
