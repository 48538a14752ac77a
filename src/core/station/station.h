#pragma once
// The production station: configures and checks one terminal after another on one serial
// line, with no clicks between units. For each unit it probes until a terminal answers with its
// version, refuses a unit of another version than the profile's, writes each radio side the
// profile holds, reads each back and compares it by meaning, records the verdict, and polls
// until the unit is unplugged before it waits for the next. A unit counts as unplugged after
// a few polls in a row go unanswered, or when a terminal with another frame address answers the
// poll (a swap quicker than the polls).
//
// Driven from outside and never blocking: the owner calls Tick on its monotonic clock (every
// 10 ms, or by hand in tests), hands in every checked frame the device link delivers, and says
// when the port is lost. Commands go out through the CommandSink, records into the
// ResultsStore, everything the window shows through the StationObserver.
//
// A unit interrupted by Stop() is not recorded: it was never judged, and it comes back on the
// line when the station starts again.
//
// No node address is given twice: unless the plan allows it, the station refuses to start on
// an address a passed unit of the kind already has in the results store, and stops before it
// would write one. With a unit list it goes on after the last row the store has a unit of.
// Stations that work one line on several ports share one UnitNumbering, so that none gives an
// address or a list row another has given.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "link/command_sink.h"
#include "link/frame.h"
#include "link/reply_watchdog.h"
#include "profile/profile.h"
#include "profile/profile_error.h"
#include "results/results_store.h"
#include "results/unit_values_json.h"
#include "station/address_source.h"
#include "station/station_observer.h"
#include "station/station_plan.h"
#include "station/unit_numbering.h"

namespace tarnwick {

class Station {
 public:
  using Ms = std::chrono::milliseconds;
  // Milliseconds since 1970-01-01 UTC: when a verdict is recorded. Unset: the system clock.
  using WallClock = std::function<std::int64_t()>;

  Station(CommandSink& sink, ResultsStore& store, StationObserver& observer,
          WallClock wallClock = {});

  // Counting addresses then come from `source` where it has one ready (null: the station's own
  // count only). Taken at the next Start; `source` must outlive the runs.
  void SetAddressSource(AddressSource* source) { addressSource_ = source; }

  // Refused, with nothing started, when some unit of the plan could not be written, the
  // results store is not open or cannot be read, the first unit's address is already held,
  // or every row of the unit list was used. Nothing is sent before the next Tick.
  [[nodiscard]] Result<void, ProfileError> Start(StationPlan plan);
  // Ends at once at any step: nothing more is sent and the unit in progress is not recorded.
  void Stop();
  // From the next Start on, units take their node address and list row from `numbering`
  // (which must outlive the run) instead of the station's own, made from the plan; null goes
  // back to the station's own.
  void ShareNumbering(UnitNumbering* numbering) { sharedNumbering_ = numbering; }

  void Tick(Ms now);
  // A frame that passed the frame check, as the device link delivers it.
  void OnFrame(std::span<const std::uint8_t> frame, FrameHeader header);
  // The port went away: a unit in progress fails, and the station stops.
  void OnPortLost();

  [[nodiscard]] bool Running() const { return phase_ != Phase::Idle; }
  [[nodiscard]] StationStep Step() const { return step_; }
  [[nodiscard]] const StationCounters& Counters() const { return counters_; }
  // The node address the next unit gets from the counter.
  [[nodiscard]] std::int32_t NextNodeAddress() const {
    return numbering_ ? numbering_->NextNodeAddress() : 1;
  }

 private:
  enum class Phase { Idle, Probing, Writing, ReadingBack, AwaitingRemoval };

  void EnterProbing();
  void EnterRemoval();
  // `address` is the frame address the unit answered the probe from.
  void BeginUnit(std::string version, std::int32_t address);
  // Why `unit` may not be given its address: a passed unit has it, or the store cannot say.
  [[nodiscard]] std::optional<CoreMessage> AddressRefusal(const Profile& unit,
                                                          std::string_view heldFormat);
  void WriteSide();
  void ReadSide();
  void OnReadBack(std::span<const std::uint8_t> frame, FrameHeader header);
  void PollForRemoval(Ms now);
  void OnRemovalPollAnswer(std::span<const std::uint8_t> frame);
  // The judged unit has left; false when that used up the unit list and the station halted.
  bool UnitGone();
  void FailUnit(CoreMessage reason);
  // Records the unit and tells the window; false when the store failed and the station halted.
  bool JudgeUnit(Verdict verdict, CoreMessage reason);
  void Halt(const CoreMessage& reason);
  void SetStep(StationStep step);
  // False when the command did not go out; a closed port has then been handled as lost.
  bool Send(std::uint8_t code, std::optional<std::span<const std::uint8_t>> payload = {});
  [[nodiscard]] bool UnitInProgress() const {
    return phase_ == Phase::Writing || phase_ == Phase::ReadingBack;
  }

  CommandSink& sink_;
  ResultsStore& store_;
  StationObserver& observer_;
  WallClock wallClock_;

  StationPlan plan_;
  std::uint8_t frameType_ = 0;
  Phase phase_ = Phase::Idle;
  StationStep step_ = StationStep::Stopped;
  Ms now_{0};
  std::optional<Ms> startedAt_;
  StationCounters counters_;
  std::optional<UnitNumbering> ownNumbering_;
  UnitNumbering* sharedNumbering_ = nullptr;
  UnitNumbering* numbering_ = nullptr;
  AddressSource* addressSource_ = nullptr;
  // This run counts addresses and asks the source for each.
  bool reservesAddresses_ = false;

  // The unit in progress.
  std::optional<UnitNumbering::Claim> claim_;
  Profile unit_;
  std::string version_;
  std::string foundAddress_;
  std::vector<RadioSide> sides_;
  std::size_t sideIndex_ = 0;
  SideValues written_;
  SideValues readBack_;
  std::vector<FieldDifference> differences_;
  ReplyWatchdog watchdog_;

  // Probing and polling: unset means the next poll is due now.
  std::optional<Ms> nextPoll_;
  bool pollPending_ = false;
  int misses_ = 0;
  // The frame address the judged unit answers its polls with.
  std::optional<std::int32_t> removalAddress_;
};

}  // namespace tarnwick
