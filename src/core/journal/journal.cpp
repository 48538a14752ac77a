/*
 * Write stamps each line with the clock and appends it to a memory buffer; Flush later moves that
 * buffer into the current file, which it opens on demand. The file's name follows from day_ and
 * index_, so the open handle is closed before either changes. StartDay settles both at
 * construction and at each change of date, and NextFile steps the index when a file is full. A
 * failure goes into a single stored error that TakeError hands out and clears. There is no locking
 * here, so calls from several threads must be serialized by the caller.
 */
#include "journal/journal.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

#include "base/system_calendar.h"
#include "journal/journal_file_name.h"
#include "text/translate_noop.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using std::chrono::days;
using std::chrono::floor;
using std::chrono::local_days;
using std::chrono::milliseconds;
using std::chrono::year_month_day;

// Each line break character becomes its own space, so "a\r\nb" ends up with two. Write relies on
// this: the only '\n' it adds from `text` onward is the one ending the line.
std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return out;
}

}  // namespace

LocalMillis LocalNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  ToLocalTime(seconds, local);
  // std::tm holds whole seconds only, so the milliseconds come from the same clock reading; a
  // second reading could already lie in the next second.
  const auto ms = floor<milliseconds>(now.time_since_epoch()) % std::chrono::seconds(1);
  const year_month_day date{std::chrono::year{local.tm_year + 1900},
                            std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                            std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
  return LocalMillis{local_days{date}} + std::chrono::hours{local.tm_hour} +
         std::chrono::minutes{local.tm_min} + std::chrono::seconds{local.tm_sec} + ms;
}

std::string Journal::IsoTime(LocalMillis time) {
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const std::chrono::hh_mm_ss clock{time - day};
  std::array<char, 40> text{};
  std::snprintf(
      text.data(), text.size(), "%04d-%02u-%02uT%02d:%02d:%02d.%03d", static_cast<int>(date.year()),
      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
      static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
      static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
  return text.data();
}

// Scans the folder and may delete old files, but opens none: the first Flush with lines waiting
// does that.
Journal::Journal(JournalSettings settings, Clock clock)
    : settings_(std::move(settings)), clock_(std::move(clock)) {
  StartDay(year_month_day{floor<days>(clock_())});
}

Journal::~Journal() {
  Flush();
  CloseFile();
}

void Journal::Write(std::string_view source, std::string_view text) {
  const LocalMillis now = clock_();
  const year_month_day today{floor<days>(now)};
  if (today != day_) {
    // Must come before StartDay, while day_ still names the old day's file. Lines the disk refuses
    // here stay in pending_ and go to the new day's file.
    Flush();
    StartDay(today);
  }
  std::string line = IsoTime(now);
  line += ' ';
  line += source;
  line += ' ';
  line += OneLine(text);
  line += '\n';
  // fileBytes_ includes waiting lines. With a limit of 100 and 90 counted, a 10-byte line still
  // fits and an 11-byte one starts the next file. A line longer than the limit is accepted by an
  // empty file.
  if (fileBytes_ > 0 && fileBytes_ + line.size() > settings_.maxFileBytes) {
    Flush();
    NextFile();
  }
  if (pending_.size() + line.size() > kMaxPendingBytes) {
    // The disk has refused lines for a long while: keep the newest.
    const std::size_t cut = pending_.find('\n', pending_.size() / 2);
    // The cut falls after the first line end in the second half, so about half is dropped and the
    // buffer still starts with a whole line.
    pending_.erase(0, cut == std::string::npos ? pending_.size() : cut + 1);
  }
  pending_ += line;
  fileBytes_ += line.size();
}

bool Journal::Flush() {
  if (pending_.empty()) return true;
  // A file removed behind our back would swallow every line: start it again.
  std::error_code error;
  if (file_ && !fs::exists(CurrentFile(), error)) CloseFile();
  if (!file_ && !OpenCurrent()) return false;
  const std::size_t written = std::fwrite(pending_.data(), 1, pending_.size(), file_);
  // fwrite may only fill the C library's buffer; without the fflush a full disk could go unnoticed
  // and pending_ would be cleared.
  if (written != pending_.size() || std::fflush(file_) != 0) {
    Fail(QT_TRANSLATE_NOOP("core", "日志文件写入失败"), CurrentFile().string(), errno);
    // The lines wait for the next try (a part that did get through may then appear twice,
    // which is better than losing it); the file that failed is opened again then.
    CloseFile();
    return false;
  }
  pending_.clear();
  failing_ = false;
  return true;
}

std::optional<JournalError> Journal::TakeError() {
  return std::exchange(error_, std::nullopt);
}

fs::path Journal::CurrentFile() const {
  if (!day_) return {};
  return settings_.folder / FormatJournalFileName({*day_, index_});
}

void Journal::StartDay(year_month_day day) {
  CloseFile();
  day_ = day;
  // Back on the same day (a restart): go on in the day's last file.
  index_ = 0;
  std::error_code error;
  // With files for indexes 0, 1 and 2 of this day, index_ becomes 2. A folder that cannot be
  // opened gives an empty loop and leaves 0.
  for (const auto& entry : fs::directory_iterator(settings_.folder, error)) {
    const auto name = ParseJournalFileName(entry.path().filename().string());
    if (name && name->date == day && name->index > index_) index_ = name->index;
  }
  std::error_code sizeError;
  const auto size = fs::file_size(CurrentFile(), sizeError);
  fileBytes_ = sizeError ? 0 : size;
  if (fileBytes_ >= settings_.maxFileBytes) NextFile();
  RemoveOldFiles();
}

void Journal::RemoveOldFiles() {
  if (!day_ || settings_.keepDays <= 0) return;
  // The date in the name decides, not the file's timestamp. With keepDays 7 on the 16th, the 9th
  // is kept and the 8th goes; zero or less keeps everything.
  const auto oldest = local_days{*day_} - days{settings_.keepDays};
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(settings_.folder, error)) {
    const auto name = ParseJournalFileName(entry.path().filename().string());
    if (!name || local_days{name->date} >= oldest) continue;
    std::error_code ignored;
    if (entry.is_regular_file(ignored)) fs::remove(entry.path(), ignored);
  }
}

void Journal::NextFile() {
  CloseFile();
  ++index_;
  fileBytes_ = 0;
}

bool Journal::OpenCurrent() {
  std::error_code error;
  // No folder (no home to put it in) must not mean the current directory.
  if (settings_.folder.empty()) error = std::make_error_code(std::errc::no_such_file_or_directory);
  // Its return value is false for a folder that already exists, so only `error` tells a failure.
  if (!error) fs::create_directories(settings_.folder, error);
  if (error) {
    Fail(QT_TRANSLATE_NOOP("core", "日志文件夹无法创建"), settings_.folder.string(), error.value());
    return false;
  }
  const fs::path path = CurrentFile();
  // Append mode continues a file left by an earlier run; binary mode keeps '\n' one byte, matching
  // the count in fileBytes_.
  file_ = OpenFile(path, "ab");
  if (!file_) {
    Fail(QT_TRANSLATE_NOOP("core", "日志文件无法打开"), path.string(), errno);
    return false;
  }
  return true;
}

void Journal::Fail(const char* what, const std::string& path, int error) {
  // failing_ is separate from error_, so taking the error does not cause a new report on the next
  // failed retry; only a successful write does.
  if (failing_) return;
  failing_ = true;
  error_ = JournalError{what, path, error ? std::strerror(error) : std::string()};
}

void Journal::CloseFile() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace tarnwick
