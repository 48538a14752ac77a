/*
 * Opens a run's line, settles which radio side a command acts on, and turns a missing answer into
 * an exit status. Each failure is printed through Output::Fail, which hands its code back, so a
 * caller need not print it again.
 */
#include "invocation.h"

#include "kind/kind_search.h"
#include "kind_finder.h"

namespace tarnwick::cli {

std::optional<ExitCode> OpenLine(const Invocation& run, Line& line, Output& out) {
  const auto& o = run.options;
  if (auto opened = line.Open(o.port, o.speed, o.LineParity()); !opened.ok()) {
    return out.Fail(ExitCode::Port, opened.error().reason, {{"port", o.port}});
  }
  line.Link().Framing().SetNbReplyQuiet(run.settings.nbReplyQuiet);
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

ExitCode NoAnswer(const Invocation& run, Line& line, Output& out, const std::string& what) {
  // A stop is tested before a lost port, so a run that was stopped exits with 4 even when the port
  // is gone too.
  if (line.StopRequested()) return out.Fail(ExitCode::NoAnswer, "已中止: " + what);
  if (line.Lost()) return out.Fail(ExitCode::Port, "串口已断开: " + what);
  const TerminalKind kind = run.options.Kind();
  std::string message = "终端无应答: " + what;
  // A terminal that has answered before is there and of this kind: only this answer is missing.
  if (line.HeardTypes()[FrameTypeOf(kind)]) return out.Fail(ExitCode::NoAnswer, message);
  const FoundKind found = FindKindOnLine(line, kind, run.options.Timeout());
  // The search itself waits on the line, so a stop or a loss may have cut it short; its empty
  // result would then wrongly read as no terminal on the port.
  if (line.StopRequested()) return out.Fail(ExitCode::NoAnswer, "已中止: " + what);
  if (line.Lost()) return out.Fail(ExitCode::Port, "串口已断开: " + what);
  message += "; ";
  if (found.kind && *found.kind != kind) {
    message += KindOnPortMessage(run.options.port, *found.kind).Text();
    return out.Fail(ExitCode::NoAnswer, message,
                    {{"port", run.options.port}, {"found_kind", KindName(*found.kind)}});
  }
  message += NoKindOnPortMessage(run.options.port).Text();
  return out.Fail(ExitCode::NoAnswer, message, {{"port", run.options.port}});
}

}  // namespace tarnwick::cli
