/*
 * Finds page commands by narrowing the table to one kind's rows and then matching side and
 * operation or name. It also turns a row's guard into the bytes to send.
 */
#include "kind/page_commands.h"

#include <algorithm>

namespace tarnwick {

const PageCommand* FindCommand(TerminalKind kind, RadioSide side, CommandOp op) {
  for (const PageCommand& row : CommandsOf(kind)) {
    if (row.side == side && row.op == op) return &row;
  }
  return nullptr;
}

const PageCommand* FindCommand(TerminalKind kind, RadioSide side, std::string_view name) {
  for (const PageCommand& row : CommandsOf(kind)) {
    if (row.side == side && row.Name() == name) return &row;
  }
  return nullptr;
}

std::span<const PageCommand> CommandsOf(TerminalKind kind) {
  const auto first = std::find_if(kPageCommands.begin(), kPageCommands.end(),
                                  [kind](const PageCommand& row) { return row.kind == kind; });
  // Starts from the first match and stops at the next kind, which is right only while a kind's
  // rows stand together. A kind without rows gives an empty span.
  const auto last = std::find_if(first, kPageCommands.end(),
                                 [kind](const PageCommand& row) { return row.kind != kind; });
  return {first, last};
}

// The span copies nothing, so the guard bytes must outlive its use. No guard gives nullopt, not an
// empty span.
std::optional<std::span<const std::uint8_t>> GuardPayload(CommandGuard guard,
                                                          const GuardValues& values) {
  switch (guard) {
    case CommandGuard::Upgrade:
      return std::span<const std::uint8_t>(values.upgrade);
    case CommandGuard::Test:
      return std::span<const std::uint8_t>(values.test);
    case CommandGuard::None:
      break;
  }
  return std::nullopt;
}

}  // namespace tarnwick
