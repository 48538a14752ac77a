// tarnwick-cli: every operation of the configuration tool from a shell, for scripts and test
// rigs. Exit status: 0 ok, 1 the terminal said no or a value differs, 2 usage, 3 port problem,
// 4 no answer. Over several ports (--port COM5,COM6) the worst of theirs (see Worst).
#include <CLI/CLI.hpp>

#include "base/file_size_signal.h"
#include "button_commands.h"
#include "config_commands.h"
#include "invocation.h"
#include "monitor_command.h"
#include "ports_command.h"
#include "results_command.h"
#include "settings_loader.h"
#include "stop_signal.h"
#include "upgrade_command.h"

int main(int argc, char** argv) {
  using namespace tarnwick::cli;
  CLI::App app{
      "tarnwick-cli: 传感器终端配置工具的命令行版本\n"
      "退出码: 0 成功, 1 终端拒绝或回读不一致, 2 参数错误, 3 串口问题, 4 终端无应答; "
      "多个串口时取其中最严重的 (2 > 3 > 4 > 1)"};
  app.require_subcommand(1);
  Invocation run;
  AddSettingsLoader(app, run);
  AddPortsCommand(app, run);
  AddConfigCommands(app, run);
  AddButtonCommands(app, run);
  AddUpgradeCommand(app, run);
  AddMonitorCommand(app, run);
  AddResultsCommand(app, run);
  tarnwick::IgnoreFileSizeSignal();
  // Ctrl-C and a termination request wait for a line's loop while it holds them (see Line),
  // so the loop can stop cleanly; until then they end the program as usual.
  StopSignal stops;
  run.stops = &stops;
  try {
    app.parse(argc, argv);
  } catch (const CLI::RuntimeError& e) {
    // Stopped before the subcommand ran; the reason is printed already.
    return e.get_exit_code();
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? 0 : ToInt(ExitCode::Usage);
  }
  return ToInt(run.result);
}
