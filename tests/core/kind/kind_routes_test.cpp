// Each kind's routes: what the decoder does with each frame a terminal sends, and what the
// traffic describer calls it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "kind/kind_table.h"

namespace tarnwick {
namespace {

TEST(KindRoutes, EveryKindsRoutesAreCompleteAndConsistent) {
  std::set<std::pair<std::uint8_t, std::uint8_t>> pairs;
  for (const KindInfo& info : kKindTable) {
    SCOPED_TRACE(std::string(info.key));
    EXPECT_FALSE(info.routes.empty());
    int connectRoutes = 0;
    for (const FrameRoute& route : info.routes) {
      SCOPED_TRACE(static_cast<int>(route.code));
      EXPECT_TRUE(pairs.insert({info.frameType, route.code}).second) << "code routed twice";
      EXPECT_FALSE(route.phrase.empty());
      // A reply for a side goes to a side the kind's page has.
      EXPECT_TRUE(HasSide(info.kind, route.side));
      // Only a report has, and needs, a layout.
      EXPECT_EQ(route.report != nullptr, route.handler == RouteHandler::Report);
      if (route.handler == RouteHandler::ConnectVersion) ++connectRoutes;
    }
    // The connect probe is answered only by the kinds that send it, each with one reply.
    EXPECT_EQ(connectRoutes, info.probes ? 1 : 0);
  }
}

TEST(KindRoutes, AFrameFindsItsKindsRouteOrNone) {
  for (const KindInfo& info : kKindTable) {
    for (const FrameRoute& route : info.routes) {
      EXPECT_EQ(FindFrameRoute(info.frameType, route.code), &route);
    }
  }
  // Ignored on purpose: a type no kind has and the vibration terminal's reports and upgrade
  // answer.
  for (auto [type, code] : {std::pair{0xB4, 0xE3}, {0xB5, 0x01}, {0xB5, 0xE5}, {0xB6, 0xE2}}) {
    EXPECT_EQ(FindFrameRoute(type, code), nullptr) << std::hex << type << "/" << code;
  }
}

}  // namespace
}  // namespace tarnwick
