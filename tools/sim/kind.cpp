/*
 * Ties each kind to its command-line name and frame type in one table, and scans that table for
 * lookups by name or by kind. Names must match exactly, case included.
 */
#include "sim/kind.h"

#include <array>
#include <utility>

#include "protocol/frame_types.h"

namespace tarnwick::sim {
namespace {

struct KindRow {
  Kind kind;
  std::string_view name;
  std::uint8_t type;
};

constexpr std::array<KindRow, 5> kKinds{{
    {Kind::Th, "th", frame_type::kHumidity},
    {Kind::Smoke, "smoke", frame_type::kSmoke},
    {Kind::Angle, "angle", frame_type::kAngle},
    {Kind::Level, "level", frame_type::kLevel},
    {Kind::Vibration, "vibration", frame_type::kVibration},
}};

const KindRow& RowOf(Kind kind) {
  for (const auto& row : kKinds) {
    if (row.kind == kind) return row;
  }
  // Reached only by a value that has no row; it is then treated as th.
  return kKinds[0];
}

}  // namespace

std::optional<Kind> ParseKind(std::string_view name) {
  for (const auto& row : kKinds) {
    if (row.name == name) return row.kind;
  }
  return std::nullopt;
}

std::string_view KindName(Kind kind) {
  return RowOf(kind).name;
}

std::uint8_t FrameTypeOf(Kind kind) {
  return RowOf(kind).type;
}

}  // namespace tarnwick::sim
