#include "ports_command.h"

#include <CLI/CLI.hpp>
#include <filesystem>

#include "link/com_names.h"

namespace tarnwick::cli {
namespace {

ExitCode Ports(const Invocation& run) {
  Output out(run.options.json);
  const std::string folder = PortsFolder();
  int found = 0;
  for (int n = 1; n <= kMaxComNumber; ++n) {
    const std::string path = ComDevicePath(n);
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) continue;
    const std::string target = ComDeviceTarget(n);
    const bool link = std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec));
    const bool opens = SerialPort::Probe(n) == SerialStatus::Ok;
    const std::string com = "COM" + std::to_string(n);
    out.Result(
        {{"port", com}, {"device", target}, {"link", link}, {"opens", opens}},
        com + "  " + target + (link ? "  (" + folder + ")" : "") + (opens ? "" : "  无法打开"));
    ++found;
  }
  if (found == 0) out.Note("没有找到串口");
  return ExitCode::Ok;
}

}  // namespace

void AddPortsCommand(CLI::App& app, Invocation& run) {
  auto* sub = app.add_subcommand("ports", "列出串口及其设备");
  AddCommonOptions(*sub, run.options, false);
  sub->callback([&run] { run.result = Ports(run); });
}

}  // namespace tarnwick::cli
