/*
 * Binds the shared command-line options to a CommonOptions object and turns its stored texts into
 * typed values. CLI11 checks and writes the fields while parsing, so Kind, LineParity and Side are
 * meaningful only afterwards. The object is bound by reference and must outlive the app's parsing.
 */
#include "common_options.h"

#include <CLI/CLI.hpp>
#include <iterator>
#include <string>
#include <vector>

#include "kind_names.h"

namespace tarnwick::cli {

// A name that KindFromName does not know falls back to Th; the member check on --kind stops such a
// name earlier.
TerminalKind CommonOptions::Kind() const {
  return KindFromName(kind).value_or(TerminalKind::Th);
}

Parity CommonOptions::LineParity() const {
  if (parity == "odd") return Parity::Odd;
  if (parity == "even") return Parity::Even;
  return Parity::None;
}

// An empty side gives nullopt, which callers can tell apart from a choice of one side.
std::optional<RadioSide> CommonOptions::Side() const {
  if (side == "lora") return RadioSide::Lora;
  if (side == "nb") return RadioSide::Nb;
  return std::nullopt;
}

void AddConfigOption(CLI::App& app, CommonOptions& options) {
  app.add_option("--config", options.config,
                 "设置文件 (默认 ~/.config/tarnwick/tarnwick.ini), 命令行选项优先");
}

void AddCommonOptions(CLI::App& app, CommonOptions& options, bool needsPort) {
  auto* port = app.add_option("--port", options.port,
                              "串口: COM5 或设备路径; 逗号分隔的多个串口同时进行 (COM5,COM6,COM7)");
  if (needsPort) port->required();
  const std::vector<int> speeds(std::begin(kSpeeds), std::end(kSpeeds));
  app.add_option("--speed", options.speed, "波特率")
      ->check(CLI::IsMember(speeds))
      ->capture_default_str();
  app.add_option("--parity", options.parity, "校验: none|odd|even")
      ->check(CLI::IsMember({"none", "odd", "even"}))
      ->capture_default_str();
  // Both the accepted keys and the help come from the kind table, so a new row there needs no
  // change here.
  std::vector<std::string> keys;
  for (const KindInfo& info : kKindTable) keys.emplace_back(info.key);
  app.add_option("--kind", options.kind, "终端类型: " + KindKeyList())
      ->check(CLI::IsMember(keys))
      ->capture_default_str();
  app.add_option("--side", options.side,
                 KindNames(+[](const KindInfo& k) { return k.hasNb; }) + " 终端的一侧: lora|nb")
      ->check(CLI::IsMember({"lora", "nb"}));
  app.add_flag("--json", options.json, "每个结果输出一行 JSON");
  // One setting's entry supplies the key and fallback in the help and the accepted range.
  // timeoutMs stays unset without the option, which lets Timeout() use fileTimeout.
  const SettingSpec& timeout = SpecOf(Setting::LinkReplyTimeout);
  app.add_option("--timeout", options.timeoutMs,
                 "等待应答的毫秒数 (默认: 设置文件的 " + std::string(timeout.key) + ", 否则 " +
                     std::to_string(timeout.fallback) + ")")
      ->check(CLI::Range(timeout.lowest, timeout.highest));
  AddConfigOption(app, options);
}

}  // namespace tarnwick::cli
