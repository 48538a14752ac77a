/*
 * Looks up rows of the constexpr kind table by scanning it with a predicate, and derives routes,
 * kinds and the key list from the rows found. The pointers returned refer to the table itself, so
 * they stay valid for the whole program.
 */
#include "kind/kind_table.h"

namespace tarnwick {
namespace {

template <typename Match>
const KindInfo* FindKind(Match match) {
  for (const KindInfo& info : kKindTable) {
    if (match(info)) return &info;
  }
  return nullptr;
}

}  // namespace

const KindInfo* FindKindByKey(std::string_view key) {
  return FindKind([key](const KindInfo& info) { return info.key == key; });
}

const KindInfo* FindKindByFrameType(std::uint8_t type) {
  return FindKind([type](const KindInfo& info) { return info.frameType == type; });
}

// PageOf starts at 1, so the log page (0) matches no row and gives nullptr.
const KindInfo* FindKindByPage(Page page) {
  return FindKind([page](const KindInfo& info) { return PageOf(info.kind) == page; });
}

const FrameRoute* FindFrameRoute(std::uint8_t type, std::uint8_t code) {
  const KindInfo* info = FindKindByFrameType(type);
  return info ? FindRoute(info->routes, code) : nullptr;
}

std::optional<TerminalKind> KindFromName(std::string_view name) {
  const KindInfo* info = FindKindByKey(name);
  return info ? std::optional(info->kind) : std::nullopt;
}

std::string KindKeyList() {
  std::string list;
  for (const KindInfo& info : kKindTable) {
    // The separator goes before each key but the first, so none trails.
    if (!list.empty()) list += '|';
    list += info.key;
  }
  return list;
}

}  // namespace tarnwick
