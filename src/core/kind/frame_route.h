#pragma once
// What a frame a terminal sends does and what it is called: one route per frame code a kind
// answers with, kept with the kind (kind/*_routes.h) and reached through its row of the kind
// table. The decoder and the traffic describer read the routes; a code no route of the frame's
// kind names is ignored by the decoder.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kind/terminal_kind.h"

namespace tarnwick {

class FrameReader;

// What a received frame does, whatever kind sent it; the kind gives the page.
enum class RouteHandler {
  Report,             // a row at the top of the page's record list, laid out by the kind
  Confirmation,       // "Successful!" only
  WriteAddOne,        // "Successful!"; with "加1" checked the node address moves on first
  Config,             // a configuration read-back for the route's side
  ConnectVersion,     // the answer to the connect probe: log lines, version, the kind's page
  VersionText,        // a version text for the route's side
  NbSignal,           // the NB signal strength
  OpenSerialUpgrade,  // the serial upgrade dialog opens
};

// What follows a report's row.
enum class ReportFollowUp {
  None,
  AcknowledgeAlarm,  // the alarm acknowledgement, while the port is open
  Successful,        // "Successful!" in the status bar
};

// A report's cells after the address and the upload time, as its kind lays them out.
struct ReportRow {
  std::vector<std::string> values;
  bool stateWord = true;  // the last cell is the core's words (a state), not data
  ReportFollowUp followUp = ReportFollowUp::None;
};

// A kind's report layout: the cells of its report with frame code `code`. The layouts are
// defined in decode/ next to the value formats they use (decode/<kind>_report.cpp).
using ReportDecoder = ReportRow (*)(std::uint8_t code, const FrameReader& frame);

struct FrameRoute {
  std::uint8_t code;
  RouteHandler handler;
  // The traffic describer's name of the code within the kind, marked under "core".
  std::string_view phrase;
  // The side the reply is for: the side a Config or VersionText reply fills; the NB side for the
  // NB signal and upgrade; the LoRa side where no side is meant.
  RadioSide side = RadioSide::Lora;
  ReportDecoder report = nullptr;  // Report only
};

// The route rows, one maker per handler, so that a kind's list reads as a table.
namespace route {
constexpr FrameRoute Report(std::uint8_t code, std::string_view phrase, ReportDecoder decoder) {
  return {code, RouteHandler::Report, phrase, RadioSide::Lora, decoder};
}
constexpr FrameRoute Confirmation(std::uint8_t code, std::string_view phrase) {
  return {code, RouteHandler::Confirmation, phrase};
}
constexpr FrameRoute WriteAddOne(std::uint8_t code, std::string_view phrase) {
  return {code, RouteHandler::WriteAddOne, phrase};
}
constexpr FrameRoute Config(std::uint8_t code, RadioSide side, std::string_view phrase) {
  return {code, RouteHandler::Config, phrase, side};
}
constexpr FrameRoute ConnectVersion(std::uint8_t code, std::string_view phrase) {
  return {code, RouteHandler::ConnectVersion, phrase};
}
constexpr FrameRoute VersionText(std::uint8_t code, RadioSide side, std::string_view phrase) {
  return {code, RouteHandler::VersionText, phrase, side};
}
constexpr FrameRoute NbSignal(std::uint8_t code, std::string_view phrase) {
  return {code, RouteHandler::NbSignal, phrase, RadioSide::Nb};
}
constexpr FrameRoute OpenSerialUpgrade(std::uint8_t code, std::string_view phrase) {
  return {code, RouteHandler::OpenSerialUpgrade, phrase, RadioSide::Nb};
}
}  // namespace route

// The route of `code` among `routes`, or nullptr.
[[nodiscard]] constexpr const FrameRoute* FindRoute(std::span<const FrameRoute> routes,
                                                    std::uint8_t code) {
  for (const FrameRoute& r : routes) {
    if (r.code == code) return &r;
  }
  return nullptr;
}

}  // namespace tarnwick
