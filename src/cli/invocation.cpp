#include "invocation.h"

namespace tarnwick::cli {

std::optional<ExitCode> OpenLine(const Invocation& run, Line& line, Output& out) {
  const auto& o = run.options;
  if (auto opened = line.Open(o.port, o.speed, o.LineParity()); !opened.ok()) {
    return out.Fail(ExitCode::Port, opened.error().reason, {{"port", o.port}});
  }
  return std::nullopt;
}

Result<RadioSide, ExitCode> OneSide(const Invocation& run, Output& out) {
  const RadioSide side = run.options.Side().value_or(RadioSide::Lora);
  if (!HasSide(run.options.Kind(), side)) {
    return out.Fail(ExitCode::Usage, std::string(KindName(run.options.Kind())) + " 终端没有 " +
                                         std::string(SideName(side)) + " 一侧");
  }
  return side;
}

ExitCode NoAnswer(Line& line, Output& out, const std::string& what) {
  if (line.StopRequested()) return out.Fail(ExitCode::NoAnswer, "已中止: " + what);
  if (line.Lost()) return out.Fail(ExitCode::Port, "串口已断开: " + what);
  return out.Fail(ExitCode::NoAnswer, "终端无应答: " + what);
}

}  // namespace tarnwick::cli
