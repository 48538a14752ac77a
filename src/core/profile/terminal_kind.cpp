/*
 * Ties each terminal kind to its short name, its radio sides and its sensor page, and reads a kind
 * back from its name.
 */
#include "profile/terminal_kind.h"

namespace tarnwick {

std::string_view KindName(TerminalKind kind) {
  switch (kind) {
    case TerminalKind::Th:
      return "th";
    case TerminalKind::Smoke:
      return "smoke";
    case TerminalKind::Angle:
      return "angle";
    case TerminalKind::Level:
      return "level";
    case TerminalKind::Vibration:
      return "vibration";
  }
  // Reached only by a value that is none of the enumerators, which then counts as Th, as in
  // PageOf.
  return "th";
}

std::optional<TerminalKind> KindFromName(std::string_view name) {
  for (TerminalKind kind : kTerminalKinds) {
    // The match is exact, case included, so "TH" or an empty name gives nullopt.
    if (KindName(kind) == name) return kind;
  }
  return std::nullopt;
}

std::string_view SideName(RadioSide side) {
  return side == RadioSide::Nb ? "nb" : "lora";
}

bool HasSide(TerminalKind kind, RadioSide side) {
  return side == RadioSide::Lora || kind == TerminalKind::Smoke || kind == TerminalKind::Level;
}

Page PageOf(TerminalKind kind) {
  switch (kind) {
    case TerminalKind::Th:
      return Page::Humidity;
    case TerminalKind::Smoke:
      return Page::Smoke;
    case TerminalKind::Angle:
      return Page::Angle;
    case TerminalKind::Level:
      return Page::Level;
    case TerminalKind::Vibration:
      return Page::Vibration;
  }
  return Page::Humidity;
}

}  // namespace tarnwick
