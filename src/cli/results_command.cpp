/*
 * Reads production results for a range of days and hands them out as lines, JSON or a workbook, or
 * sets up the server's schema. AddResultsCommand binds the options to one shared struct, which the
 * callbacks read after parsing. ExportResults turns the days into a millisecond range, opens one
 * of two stores and wraps it in a single row source that serves both printing and the workbook. A
 * server named on the command line wins over the settings file's; with neither, the export reads
 * the local file, while init-server refuses.
 */
#include "results_command.h"

#include <CLI/CLI.hpp>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "export/export_failure.h"
#include "kind/kind_table.h"
#include "results/data_folder.h"
#include "results/results_export.h"
#include "results/sqlite_results_store.h"
#include "results/unit_time.h"

#include "results_server/connection_text.h"
#include "results_server/pg_results_store.h"

namespace tarnwick::cli {
namespace {

struct ResultsOptions {
  std::string server;  // empty: the settings file's [Results] server
  std::string since;   // YYYY-MM-DD, local days
  std::string until;   // the last day, included; empty: the day of --since
  std::string station;
  std::string xlsx;
};

// Local midnight at the start of a YYYY-MM-DD day, in ms since the epoch.
std::optional<std::int64_t> DayStartMs(const std::string& day, int addDays = 0) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  // The %c catches trailing text: 2024-3-5 fills three fields and passes, 2024-03-05x fills four
  // and is refused.
  if (std::sscanf(day.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || m < 1 || m > 12 ||
      d < 1 || d > 31) {
    return std::nullopt;
  }
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = m - 1;
  // mktime carries an overflowing day into the next month: 2024-01-31 with addDays 1 is day 32,
  // which becomes 1 February. Adding a calendar day rather than 24 hours keeps the end at local
  // midnight when the clocks change that day.
  t.tm_mday = d + addDays;
  t.tm_isdst = -1;
  const std::time_t at = std::mktime(&t);
  if (at == static_cast<std::time_t>(-1)) return std::nullopt;
  return static_cast<std::int64_t>(at) * 1000;
}

nlohmann::json ValuesJson(const std::string& text) {
  // With exceptions off, text that is not JSON comes back discarded and is exported as a plain
  // string, so one such record does not end the export.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  return parsed.is_discarded() ? nlohmann::json(text) : parsed;
}

nlohmann::json UnitJson(const UnitRecord& u) {
  return {{"id", u.id},
          {"time", IsoTimeText(u.timeMs, u.utcOffsetMinutes)},
          {"station", u.station},
          {"port", u.port},
          {"kind", std::string(KindName(u.kind))},
          {"node_address", u.nodeAddress},
          {"found_node_address", u.foundNodeAddress},
          {"firmware_version", u.firmwareVersion},
          {"profile_name", u.profileName},
          {"profile_hash", u.profileHash},
          {"written_values", ValuesJson(u.writtenValues)},
          {"read_values", ValuesJson(u.readValues)},
          {"verdict", std::string(VerdictCode(u.verdict))},
          {"reason", u.reason},
          {"unit_list_hash", u.unitListHash},
          {"unit_list_row", u.unitListRow}};
}

// The results of the range, from the shared server when there is one (every station's), else
// from this station's file; rows are handed on as they are read, into the workbook too (whose
// columns come from a first walk over the range).
ExitCode ExportResults(const Invocation& run, const ResultsOptions& options) {
  Output out(run.options.json);
  const auto from = DayStartMs(options.since);
  // The range ends at the start of the day after the last: --since 2024-03-01 --until 2024-03-03
  // asks for 1 March 00:00 up to 4 March 00:00.
  const auto to = DayStartMs(options.until.empty() ? options.since : options.until, 1);
  if (!from || !to) return out.Fail(ExitCode::Usage, "日期应写作 YYYY-MM-DD");
  const std::string server = options.server.empty() ? run.settings.resultsServer : options.server;

  PgResultsStore remote;
  SqliteResultsStore local;
  const ResultsStatus opened =
      server.empty() ? local.Open(DefaultResultsPath()) : remote.Open(server);
  if (!opened.ok()) {
    return out.Fail(ExitCode::Refused, opened.error().message.Text(),
                    {{"reason", opened.error().reason}});
  }
  // Captures by reference, so the stores and the range must outlive it. It can be run again, as
  // the workbook's two walks need.
  const UnitSource source = [&](const std::function<bool(const UnitRecord&)>& row) {
    // The local store is not given the station, so its rows are filtered here. A unit of another
    // station is answered with true, as a printed one is, so that the walk goes on.
    const auto ofStation = [&](const UnitRecord& unit) {
      return options.station.empty() || unit.station == options.station ? row(unit) : true;
    };
    return server.empty() ? local.Stream(*from, *to, ofStation)
                          : remote.Stream(*from, *to, options.station, row);
  };

  if (!options.xlsx.empty()) {
    const auto written = ExportUnitSource(options.xlsx, source);
    if (!written.ok()) {
      return out.Fail(ExitCode::Refused, ExportFailedMessage(written.error()).Text(),
                      {{"reason", written.error().reason}});
    }
    out.Result({{"file", options.xlsx}, {"units", written.value()}},
               "已导出 " + std::to_string(written.value()) + " 台到 " + options.xlsx);
    return ExitCode::Ok;
  }
  const ResultsStatus read = source([&](const UnitRecord& unit) {
    out.Result(UnitJson(unit),
               IsoTimeText(unit.timeMs, unit.utcOffsetMinutes) + "  " + unit.station + "  " +
                   unit.port + "  " + std::string(KindName(unit.kind)) + "  " + unit.nodeAddress +
                   "  " + std::string(VerdictName(unit.verdict)) + "  " + unit.reason);
    return true;
  });
  // A read can fail after some rows were handed on; the failure reported here is what tells a
  // partial list from a whole one.
  if (!read.ok()) {
    return out.Fail(ExitCode::Refused, read.error().message.Text(),
                    {{"reason", read.error().reason}});
  }
  return ExitCode::Ok;
}

ExitCode InitServer(const Invocation& run, const ResultsOptions& options) {
  Output out(run.options.json);
  const std::string server = options.server.empty() ? run.settings.resultsServer : options.server;
  if (server.empty()) {
    return out.Fail(ExitCode::Usage,
                    "没有结果服务器: 请用 --server 或在设置文件的 [Results] server 中指定");
  }
  const ResultsStatus done = InitServerSchema(server);
  if (!done.ok()) {
    return out.Fail(ExitCode::Refused, done.error().message.Text(),
                    {{"reason", done.error().reason}});
  }
  out.Result({{"server", ShownConnection(server)}, {"schema_version", kServerSchemaVersion}},
             "结果服务器已就绪: " + ShownConnection(server) + "，结构版本 " +
                 std::to_string(kServerSchemaVersion));
  return ExitCode::Ok;
}

}  // namespace

void AddResultsCommand(CLI::App& app, Invocation& run) {
  auto* results = app.add_subcommand(
      "results", "产线结果: 一段日期的结果(有结果服务器时取所有工位的), 或 init-server");
  results->require_subcommand(0, 1);
  // The callbacks run after this function has returned, so they share ownership of the options.
  auto options = std::make_shared<ResultsOptions>();
  AddCommonOptions(*results, run.options, false);
  results->add_option("--since", options->since, "第一天 YYYY-MM-DD");
  results->add_option("--until", options->until, "最后一天 YYYY-MM-DD(含), 默认同 --since");
  results->add_option("--station", options->station, "只要这个工位的结果");
  results->add_option("--xlsx", options->xlsx, "写入 Excel 工作簿而不是输出行");
  results->add_option("--server", options->server,
                      "libpq 连接串(不含密码), 默认取设置文件 [Results] server");
  auto* init = results->add_subcommand(
      "init-server", "创建或升级结果服务器的表结构(以表的所有者运行一次; 密码放在 ~/.pgpass)");
  AddCommonOptions(*init, run.options, false);
  // Writes the same field as the parent's --server, so the option works before or after
  // init-server.
  init->add_option("--server", options->server,
                   "libpq 连接串(不含密码), 默认取设置文件 [Results] server");
  init->callback([&run, options] { run.result = InitServer(run, *options); });
  results->callback([&run, options, init] {
    // CLI11 runs the parent's callback after the subcommand's, so without this return a missing
    // --since would replace InitServer's result with a usage error.
    if (init->parsed()) return;
    if (options->since.empty()) {
      run.result = Output(run.options.json).Fail(ExitCode::Usage, "需要 --since 或 init-server");
      return;
    }
    run.result = ExportResults(run, *options);
  });
}

}  // namespace tarnwick::cli
