/*
 * Sends a firmware file to a terminal, over the serial or the NB protocol as the kind's entry
 * says. Upgrade opens the file, then the port, and on the serial route first gets the terminal's
 * consent. From there the FirmwareUpgrade object decides and this code carries out: the start,
 * replies, ticks, a lost port and a stop each yield an UpgradeStep, which `apply` writes to the
 * line, logs and shows as progress. Once the loop has ended, the phase and the state of the line
 * pick the exit status.
 */
#include "upgrade_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "effects_json.h"
#include "kind_names.h"
#include "progress_view.h"
#include "protocol/frame_types.h"
#include "several_ports.h"
#include "upgrade/file_image_source.h"
#include "upgrade/nb_upgrade.h"
#include "upgrade/serial_upgrade.h"

namespace tarnwick::cli {
namespace {

using namespace std::chrono_literals;

struct UpgradeOptions {
  std::string file;
  std::optional<int> replyTimeoutMs;  // unset: the settings file's, else the default
};

bool Finished(UpgradePhase phase) {
  // Interrupted ends the loop too; Upgrade later tells it from Failed by a different exit status.
  return phase == UpgradePhase::Succeeded || phase == UpgradePhase::Failed ||
         phase == UpgradePhase::Interrupted;
}

// The smoke terminal's answer to "NB FOTA" is what opens the window's upgrade dialog.
bool AgreedToUpgrade(const Reply& reply, TerminalKind kind) {
  const auto effects = DecodeFrame(reply.frame, reply.header, PageContext(kind));
  return std::any_of(effects.begin(), effects.end(), [](const Effect& e) {
    return std::holds_alternative<effect::OpenSerialUpgrade>(e);
  });
}

// "smoke 为串口协议, level 为 NB 协议": each kind that upgrades, with its route.
std::string UpgradeRoutes() {
  std::string out;
  for (const KindInfo& info : kKindTable) {
    if (info.upgrade == UpgradeRoute::None) continue;
    if (!out.empty()) out += ", ";
    out += std::string(info.key) +
           (info.upgrade == UpgradeRoute::Serial ? " 为串口协议" : " 为 NB 协议");
  }
  return out;
}

ExitCode Upgrade(const Invocation& run, const UpgradeOptions& options) {
  Output out = OutputOf(run);
  const TerminalKind kind = run.options.Kind();
  const UpgradeRoute route = InfoOf(kind).upgrade;
  if (route == UpgradeRoute::None) {
    return out.Fail(ExitCode::Usage, "只有" + KindNames(+[](const KindInfo& k) {
                                       return k.upgrade != UpgradeRoute::None;
                                     }) + " 终端可以升级");
  }
  // Declared before `upgrade`, which is built on it, so that it is destroyed after it.
  FileImageSource image;
  std::unique_ptr<FirmwareUpgrade> upgrade;
  if (route == UpgradeRoute::Serial) {
    upgrade = std::make_unique<SerialUpgrade>(image);
  } else {
    upgrade = std::make_unique<NbUpgrade>(image);
  }
  upgrade->SetReplyTimeout(options.replyTimeoutMs
                               ? std::chrono::milliseconds(*options.replyTimeoutMs)
                               : run.settings.upgradeReplyTimeout);
  upgrade->SetCheckFinalResult(run.settings.checkFinalResult);
  // The file is opened before the port, so a bad one is refused without touching the device.
  // FileOpen decides; ChooseFile's message only supplies the words.
  if (const auto chosen = upgrade->ChooseFile(options.file); !upgrade->FileOpen()) {
    return out.Fail(ExitCode::Usage, chosen.message.text.Text(), {{"file", options.file}});
  }

  Line line(run.stops, run.relay);
  if (auto failed = OpenLine(run, line, out)) return *failed;
  line.SetIdleTick(100ms);
  // The serial route needs the terminal's answer before the first packet; the NB route starts at
  // once.
  if (route == UpgradeRoute::Serial) {
    const auto reply = line.Exchange(FrameTypeOf(kind), frame_code::kNbUpgrade, std::nullopt,
                                     run.options.Timeout());
    if (!reply) return NoAnswer(run, line, out, "NB FOTA");
    if (!AgreedToUpgrade(*reply, kind)) return out.Fail(ExitCode::Refused, "终端未进入升级模式");
  }
  upgrade->OnUpgradeModeEntered();

  ProgressView progress(run.options.json, run.tagged ? run.options.port : std::string());
  std::string verdict;
  std::vector<std::string> log;
  // A std::function, not auto, because it calls itself: a failed write feeds OnPortLost's step
  // through the same handling. The latest non-empty message becomes the verdict, while log lines
  // pile up until the loop has ended.
  std::function<void(const UpgradeStep&)> apply = [&](const UpgradeStep& step) {
    if (!step.message.empty()) verdict = step.message.text.Text();
    if (!step.log.empty()) log.push_back(step.log.Text());
    if (!step.packet.empty() && !line.WriteAndWait(step.packet)) {
      apply(upgrade->OnPortLost());
    }
    progress.Show(upgrade->ProgressPosition(), upgrade->ProgressMaximum());
  };
  apply(upgrade->Start(options.file));

  FrameReceivers receivers;
  // There is no window here, so both receivers count as visible; the handlers below drop replies
  // of the route not in use.
  receivers.serialUpgradeVisible = [] { return true; };
  receivers.nbUpgradeVisible = [] { return true; };
  receivers.onSerialUpgrade = [&](std::span<const std::uint8_t> message, std::uint8_t code) {
    if (route == UpgradeRoute::Serial) apply(upgrade->OnReply(code, message));
  };
  receivers.onNbUpgrade = [&](std::span<const std::uint8_t> message, std::uint8_t code) {
    if (route == UpgradeRoute::Nb) apply(upgrade->OnReply(code, message));
  };
  // The transfer's own watchdog ends it when a reply is overdue; the loop only has to tick it.
  line.RunUntil(receivers, line.Now() + 24h, [&] {
    // Loss and stop are applied before the tick, and the phase is read after all three. A stop
    // ends the loop even if the phase is not a finished one.
    if (line.Lost()) apply(upgrade->OnPortLost());
    if (line.StopRequested()) apply(upgrade->Stop());
    apply(upgrade->OnTick(line.Now()));
    return Finished(upgrade->Phase()) || line.StopRequested();
  });
  progress.Finish();

  const UpgradePhase phase = upgrade->Phase();
  nlohmann::json object{{"command", "upgrade"}, {"kind", KindName(kind)},
                        {"file", options.file}, {"blocks", upgrade->BlocksSent()},
                        {"message", verdict},   {"log", log}};
  for (const auto& l : log) out.Note(l);
  if (phase == UpgradePhase::Succeeded) {
    object["ok"] = true;
    out.Result(object, verdict.empty() ? "升级成功" : verdict);
    return ExitCode::Ok;
  }
  const std::string why = verdict.empty() ? "升级已中止" : verdict;
  // Failed is tested first, so a failed transfer exits with Refused even if the port is lost as
  // well. A lost port comes next; what remains, such as a stop, exits with NoAnswer.
  if (phase == UpgradePhase::Failed) return out.Fail(ExitCode::Refused, why, object);
  if (line.Lost()) return out.Fail(ExitCode::Port, "串口已断开: " + why, object);
  return out.Fail(ExitCode::NoAnswer, why, object);
}

}  // namespace

void AddUpgradeCommand(CLI::App& app, Invocation& run) {
  // Kept alive by the callback, which outlives this function; with several ports the threads share
  // it and only read it.
  auto options = std::make_shared<UpgradeOptions>();
  auto* sub = app.add_subcommand("upgrade", "固件升级: " + UpgradeRoutes());
  AddCommonOptions(*sub, run.options);
  sub->add_option("file", options->file, "固件文件 (.bin)")->required();
  const SettingSpec& timeout = SpecOf(Setting::UpgradeReplyTimeout);
  sub->add_option("--reply-timeout", options->replyTimeoutMs,
                  "每包等待应答的毫秒数 (默认: 设置文件的 " + std::string(timeout.key) + ", 否则 " +
                      std::to_string(timeout.fallback) + ")")
      ->check(CLI::Range(timeout.lowest, timeout.highest));
  sub->callback([&run, options] {
    run.result =
        OnEachPort(run, [options](const Invocation& one) { return Upgrade(one, *options); });
  });
}

}  // namespace tarnwick::cli
