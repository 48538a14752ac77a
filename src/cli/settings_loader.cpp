/*
 * Hooks the reading of the settings file into command-line parsing. Load picks the file, prints
 * its warnings and fills `run`. Only a file named by --config can end the run through Stop; one
 * looked up by default gets none of those checks.
 */
#include "settings_loader.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "invocation.h"
#include "settings/settings_reader.h"

namespace tarnwick::cli {
namespace {

// Stops the run before any subcommand does anything.
[[noreturn]] void Stop(const Invocation& run, const std::string& why) {
  Output out(run.options.json);
  const ExitCode code = out.Fail(ExitCode::Usage, why, {{"file", run.options.config}});
  // Leaves through CLI11's parse, so the subcommand's callback is not reached; the exception
  // carries the exit status.
  throw CLI::RuntimeError(ToInt(code));
}

void Load(Invocation& run) {
  const bool named = !run.options.config.empty();
  const SettingsFile file = named ? SettingsFileAt(run.options.config) : FindSettingsFile();
  if (named && !file.exists) Stop(run, "设置文件不存在: " + file.path);
  if (named && !file.usable) Stop(run, "设置文件不是普通文件: " + file.path);
  const SettingsRead read = ReadSettingsFile(file);
  if (named && read.source == SettingsSource::Unreadable) {
    Stop(run, "无法读取设置文件: " + file.path);
  }
  for (const CoreMessage& warning : read.warnings) {
    std::string text = warning.Text();
    // The window's log marks its lines with '>'; standard error needs no mark.
    if (text.starts_with('>')) text.erase(0, 1);
    std::fprintf(stderr, "%s\n", text.c_str());
  }
  run.settings = read.settings;
  run.options.fileTimeout = read.settings.linkReplyTimeout;
}

}  // namespace

void AddSettingsLoader(CLI::App& app, Invocation& run) {
  AddConfigOption(app, run.options);
  app.parse_complete_callback([&run] { Load(run); });
}

}  // namespace tarnwick::cli
