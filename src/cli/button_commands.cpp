/*
 * Turns a one-frame request from the command line into an exchange with the terminal.
 * AddButtonCommands registers the subcommands; when one is parsed, its callback runs Press through
 * OnEachPort and leaves the exit code in run.result. Press settles the side, the command entry and
 * the guards before it opens the line, then sends one frame and reports the decoded answer as both
 * JSON and text.
 */
#include "button_commands.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "decode/frame_reader.h"
#include "decode/version_text.h"
#include "effects_json.h"
#include "kind/page_commands.h"
#include "kind_names.h"
#include "protocol/guard_values.h"
#include "several_ports.h"
#include "station/unit_commands.h"

namespace tarnwick::cli {
namespace {

struct GuardTexts {
  std::string upgrade;
  std::string test;
  std::string which;  // the test to run
};

// Usage errors return before the Line exists, so an unknown command or a malformed guard sends
// nothing. After that, a port that fails to open or a missing reply ends the call early.
ExitCode Press(const Invocation& run, const GuardTexts& guards, const std::string& name) {
  Output out = OutputOf(run);
  const TerminalKind kind = run.options.Kind();
  // The signal lives on the NB side only: no need to say so.
  Invocation adjusted = run;
  // Only an empty side is filled in: an explicit --side lora stays and is looked up as given.
  if (name == "signal" && adjusted.options.side.empty()) adjusted.options.side = "nb";
  auto side = OneSide(adjusted, out);
  if (!side.ok()) return side.error();
  const PageCommand* button = FindCommand(kind, side.value(), name);
  if (!button) {
    return out.Fail(ExitCode::Usage, std::string(KindName(kind)) + " 终端的 " +
                                         std::string(SideName(side.value())) + " 一侧没有 " + name +
                                         " 操作");
  }
  // The settings file's guards, unless the command line names others.
  GuardValues values = run.settings.guards;
  if (!guards.upgrade.empty()) {
    const auto parsed = ParseUpgradeGuard(guards.upgrade);
    if (!parsed) return out.Fail(ExitCode::Usage, "--upgrade-guard 需要 4 位十六进制数");
    values.upgrade = *parsed;
  }
  if (!guards.test.empty()) {
    const auto parsed = ParseTestGuard(guards.test);
    if (!parsed) return out.Fail(ExitCode::Usage, "--test-guard 需要 4 个大写字母");
    values.test = *parsed;
  }
  const auto payload = GuardPayload(button->guard, values);

  Line line(run.stops, run.relay);
  if (auto failed = OpenLine(adjusted, line, out)) return *failed;
  const auto reply = line.Exchange(FrameTypeOf(kind), button->code, payload, run.options.Timeout());
  if (!reply) return NoAnswer(run, line, out, name);
  const auto effects = DecodeFrame(reply->frame, reply->header, PageContext(kind));
  nlohmann::json object = EffectsJson(effects);
  object["ok"] = true;
  object["command"] = name;
  object["kind"] = KindName(kind);
  object["side"] = SideName(side.value());
  object["reply"] = HexText(reply->frame);
  std::string text = EffectsText(effects);
  // The version text is read from the reply's payload and replaces the text built from the
  // effects, so the printed line and the JSON key agree.
  if (name == "version") {
    const FrameReader reader(reply->frame);
    text = ReplyText(reader.Payload(), reader.LengthByte(), VersionBufferOf(kind));
    object["version"] = text;
  }
  out.Result(object, text.empty() ? "终端已应答" : text);
  return ExitCode::Ok;
}

}  // namespace

void AddButtonCommands(CLI::App& app, Invocation& run) {
  // Shared, because the callbacks run during parsing, after this function has returned, and CLI11
  // writes the option values into these strings. `run` is held by reference and must outlive the
  // parsing.
  auto guards = std::make_shared<GuardTexts>();
  // A kind is named in the help when one of its table commands has the Signal op, so the list
  // follows the table.
  const std::string signalHelp = "读取 NB 信号强度 (" + KindNames(+[](const KindInfo& k) {
                                   for (const PageCommand& c : CommandsOf(k.kind)) {
                                     if (c.op == CommandOp::Signal) return true;
                                   }
                                   return false;
                                 }) +
                                 " 终端)";
  const std::pair<const char*, std::string> plain[] = {
      {"version", "读取版本"},
      {"signal", signalHelp},
      {"reboot", "复位终端"},
      {"enter-upgrade", "让终端进入升级模式"},
  };
  for (const auto& [name, help] : plain) {
    auto* sub = app.add_subcommand(name, help);
    AddCommonOptions(*sub, run.options);
    if (std::string(name) == "enter-upgrade") {
      sub->add_option("--upgrade-guard", guards->upgrade, "升级口令, 4 位十六进制数");
    }
    sub->callback([&run, guards, n = std::string(name)] {
      run.result =
          OnEachPort(run, [guards, n](const Invocation& one) { return Press(one, *guards, n); });
    });
  }
  auto* test = app.add_subcommand("test", "终端测试: power|sensitivity|temperature");
  AddCommonOptions(*test, run.options);
  test->add_option("which", guards->which, "测试项")
      ->required()
      ->check(CLI::IsMember({"power", "sensitivity", "temperature"}));
  test->add_option("--test-guard", guards->test, "测试口令, 4 个大写字母");
  test->callback([&run, guards] {
    run.result = OnEachPort(run, [guards](const Invocation& one) {
      // Gives "test power", for example. The member check above is the same for every kind, so a
      // kind without that test is refused in Press.
      return Press(one, *guards, "test " + guards->which);
    });
  });
}

}  // namespace tarnwick::cli
