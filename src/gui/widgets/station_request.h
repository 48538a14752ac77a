#pragma once
// What the technician chose in the station panel, read and checked: the profile file (of the
// page's kind), its name and a hash of its bytes for the records, the per-unit list if one was
// chosen, and where the node addresses start. Reading refuses with a message for the user that
// names the key (or list line) at fault; what the files lacked comes along as warnings.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/result.h"
#include "kind/kind_table.h"
#include "profile/profile.h"
#include "profile/unit_list.h"
#include "text/core_message.h"

namespace tarnwick {

inline constexpr char kNoProfileChosenText[] =
    QT_TRANSLATE_NOOP("tarnwick::StationRequest", "请先选择配置文件");
inline constexpr char kBadFirstAddressText[] =
    QT_TRANSLATE_NOOP("tarnwick::StationRequest", "首台节点地址须为整数");
inline constexpr char kUnitListUnreadableText[] =
    QT_TRANSLATE_NOOP("tarnwick::StationRequest", "无法读取逐台列表");

struct StationChoice {
  TerminalKind kind = TerminalKind::Th;
  QString profilePath;
  QString unitListPath;  // empty: no list
  QString firstNodeAddress;
  bool countUp = true;
  bool reuseAddresses = false;
};

struct StationRequest {
  TerminalKind kind = TerminalKind::Th;
  Profile profile;
  std::optional<UnitList> units;
  std::int32_t firstNodeAddress = 1;
  bool countUp = true;
  // An address a passed unit already has may be given again.
  bool reuseAddresses = false;
  QString profileName;   // the file's name
  QString profileHash;   // SHA-256 of the file's bytes, lower-case hex
  QString unitListHash;  // the same of the unit list; empty without one
  // Settings the profile lacked (given the page's defaults), then list lines that stopped short.
  std::vector<CoreMessage> warnings;
};

// The profile as the file holds it, hashed from the same bytes it was read from.
[[nodiscard]] Result<StationRequest, QString> ReadStationProfile(TerminalKind kind,
                                                                 const QString& path);

// Everything the station needs from the choice, or why it cannot start.
[[nodiscard]] Result<StationRequest, QString> ReadStationChoice(const StationChoice& choice);

}  // namespace tarnwick
