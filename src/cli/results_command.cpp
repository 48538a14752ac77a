#include "results_command.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#ifdef TARNWICK_HAVE_RESULTS_SERVER
#include "results_server/connection_text.h"
#include "results_server/pg_results_store.h"
#endif

namespace tarnwick::cli {
namespace {

struct ResultsOptions {
  std::string server;  // empty: the settings file's [Results] server
};

ExitCode InitServer(const Invocation& run, const ResultsOptions& options) {
  Output out(run.options.json);
  const std::string server = options.server.empty() ? run.settings.resultsServer : options.server;
  if (server.empty()) {
    return out.Fail(ExitCode::Usage,
                    "没有结果服务器: 请用 --server 或在设置文件的 [Results] server 中指定");
  }
#ifdef TARNWICK_HAVE_RESULTS_SERVER
  const ResultsStatus done = InitServerSchema(server);
  if (!done.ok()) {
    return out.Fail(ExitCode::Refused, done.error().message.Text(),
                    {{"reason", done.error().reason}});
  }
  out.Result({{"server", ShownConnection(server)}, {"schema_version", kServerSchemaVersion}},
             "结果服务器已就绪: " + ShownConnection(server) + "，结构版本 " +
                 std::to_string(kServerSchemaVersion));
  return ExitCode::Ok;
#else
  return out.Fail(ExitCode::Usage, "本程序构建时未包含结果服务器支持");
#endif
}

}  // namespace

void AddResultsCommand(CLI::App& app, Invocation& run) {
  auto* results = app.add_subcommand("results", "产线结果");
  results->require_subcommand(1);
  auto options = std::make_shared<ResultsOptions>();
  auto* init = results->add_subcommand(
      "init-server", "创建或升级结果服务器的表结构(以表的所有者运行一次; 密码放在 ~/.pgpass)");
  AddCommonOptions(*init, run.options, false);
  init->add_option("--server", options->server,
                   "libpq 连接串(不含密码), 默认取设置文件 [Results] server");
  init->callback([&run, options] { run.result = InitServer(run, *options); });
}

}  // namespace tarnwick::cli
