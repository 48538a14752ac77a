#include "monitor_command.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <memory>
#include <system_error>

#include "effects_json.h"
#include "export/xlsx_export.h"

namespace tarnwick::cli {
namespace {

using namespace std::chrono_literals;

// The headings of the kind's record list, for the workbook: the same as the window's list.
std::vector<std::string> ListHeadings(TerminalKind kind) {
  std::vector<std::string> headings;
  for (const ListColumn& column : InfoOf(kind).listColumns) headings.emplace_back(column.heading);
  return headings;
}

// The longest --for: a year, as long as "until stopped" waits.
constexpr double kMaxListenSeconds = 365.0 * 24 * 3600;

// More than nothing and at most kMaxListenSeconds; nan, infinities and numbers too large to
// count in milliseconds are refused, so the deadline is always one the loop can reach.
CLI::Validator ListenSeconds() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        double seconds = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, seconds);
        if (error == std::errc() && stop == end && std::isfinite(seconds) && seconds > 0 &&
            seconds <= kMaxListenSeconds) {
          return {};
        }
        return "应为大于 0、不超过 " + std::to_string(static_cast<long>(kMaxListenSeconds)) +
               " 的秒数: " + text;
      },
      "SECONDS");
}

struct MonitorOptions {
  double seconds = 0;  // 0: until stopped
  bool untilAlarm = false;
  std::string xlsx;
};

ExitCode Monitor(const Invocation& run, const MonitorOptions& options) {
  Output out(run.options.json);
  // One workbook and one stream of events belong to one line.
  if (run.options.port.find(',') != std::string::npos) {
    return out.Fail(ExitCode::Usage, "monitor 一次只监听一个串口");
  }
  const TerminalKind kind = run.options.Kind();
  if (!options.xlsx.empty() && InfoOf(kind).listColumns.empty()) {
    return out.Fail(ExitCode::Usage,
                    std::string(InfoOf(kind).name) + "终端没有记录列表, 不能导出 Excel");
  }
  Line line(run.stops, run.relay);
  if (auto failed = OpenLine(run, line, out)) return *failed;
  RecordTable table{ListHeadings(kind), {}};
  bool alarmAcknowledged = false;
  int reports = 0, alarms = 0;

  FrameReceivers receivers;
  receivers.onMessage = [&](std::span<const std::uint8_t> message) {
    const std::string time = TimeText(LocalNow());
    out.Result({{"event", "message"}, {"time", time}, {"bytes", HexText(message)}},
               time + "  <- " + HexText(message));
  };
  receivers.onFrame = [&](std::span<const std::uint8_t> frame, FrameHeader header) {
    const DecodeContext context = PageContext(kind);
    const auto effects = DecodeFrame(frame, header, context);
    const std::string time = TimeText(context.now);
    bool alarm = false;
    for (const Effect& effect : effects) {
      if (const auto* write = std::get_if<effect::WriteBytes>(&effect)) {
        alarm = true;
        const bool sent = line.WriteAndWait(write->bytes);
        alarmAcknowledged = alarmAcknowledged || sent;
        out.Result(
            {{"event", "ack"}, {"time", time}, {"ok", sent}, {"bytes", HexText(write->bytes)}},
            time + "  -> " + HexText(write->bytes) + (sent ? "  已确认报警" : "  确认失败"));
      }
    }
    for (const Effect& effect : effects) {
      if (const auto* row = std::get_if<effect::InsertRow>(&effect)) {
        // Newest first, as the list shows them.
        table.rows.insert(table.rows.begin(), row->cells);
        (alarm ? alarms : reports) += 1;
      }
    }
    nlohmann::json object = EffectsJson(effects);
    if (object.empty()) return;
    object["event"] = alarm ? "alarm" : "report";
    object["time"] = time;
    const std::string text = EffectsText(effects);
    out.Result(object, time + (alarm ? "  报警  " : "  ") + text);
  };

  const auto deadline = options.seconds > 0
                            ? line.Now() + std::chrono::milliseconds(
                                               static_cast<std::int64_t>(options.seconds * 1000))
                            : line.Now() + 24h * 365;
  const bool caught =
      line.RunUntil(receivers, deadline, [&] { return options.untilAlarm && alarmAcknowledged; });
  // Writing the workbook is no exchange: a Ctrl-C now ends the program at once.
  line.ReleaseStops();
  ExitCode code = ExitCode::Ok;
  if (line.Lost()) code = out.Fail(ExitCode::Port, "串口已断开");
  // Asked to wait for an alarm, and none came in the time given.
  if (code == ExitCode::Ok && options.untilAlarm && !caught && !line.StopRequested()) {
    code = out.Fail(ExitCode::NoAnswer, "在限定时间内没有收到报警");
  }
  if (!options.xlsx.empty()) {
    if (auto saved = ExportRecordList(options.xlsx, kDefaultSheetName, table); !saved.ok()) {
      return out.Fail(ExitCode::Refused, "导出Excel失败: " + saved.error().reason);
    }
  }
  out.Result({{"event", "summary"},
              {"ok", code == ExitCode::Ok},
              {"reports", reports},
              {"alarms", alarms},
              {"xlsx", options.xlsx}},
             "报告 " + std::to_string(reports) + " 条, 报警 " + std::to_string(alarms) + " 条" +
                 (options.xlsx.empty() ? "" : ", 已导出 " + options.xlsx));
  return code;
}

}  // namespace

void AddMonitorCommand(CLI::App& app, Invocation& run) {
  auto options = std::make_shared<MonitorOptions>();
  auto* sub = app.add_subcommand("monitor", "显示报告、报警 (自动确认) 和收到的每条消息");
  AddCommonOptions(*sub, run.options);
  sub->add_option("--for", options->seconds, "监听秒数 (默认一直监听, Ctrl-C 结束)")
      ->check(ListenSeconds());
  sub->add_flag("--until-alarm", options->untilAlarm, "确认第一条报警后结束");
  sub->add_option("--xlsx", options->xlsx, "结束时把收到的报告导出到此 Excel 文件");
  sub->callback([&run, options] { run.result = Monitor(run, *options); });
}

}  // namespace tarnwick::cli
