/*
 * Takes units one after another through a cycle: poll for a version, write each side, read each
 * side back, judge, then wait until the unit is gone. Tick brings the time and drives polls and
 * timeouts; OnFrame brings the answers and moves the phase on. A unit holds a claim on a node
 * address and list row from BeginUnit until it is judged or the station stops. Sending, judging
 * and leaving a unit can each halt the station from inside, so those methods return false when
 * their caller must not carry on.
 */
#include "station/station.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "decode/decoder.h"
#include "decode/frame_reader.h"
#include "decode/version_text.h"
#include "profile/read_back_values.h"
#include "protocol/radio_block.h"
#include "protocol/side_encoder.h"
#include "results/results_failure.h"
#include "results/unit_id.h"
#include "results/unit_time.h"
#include "station/failure_reason.h"
#include "station/station_texts.h"
#include "station/unit_commands.h"
#include "station/unit_setup.h"
#include "text/core_message.h"

namespace tarnwick {
namespace {

std::int64_t SystemNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

ProfileError StoreRefusal(const ResultsFailure& failure) {
  return ProfileError{"", 0, failure.message, failure.reason};
}

}  // namespace

// Without a wall clock of the caller's, records are stamped from the system clock. Timeouts and
// polls don't use it: they run on the time given to Tick.
Station::Station(CommandSink& sink, ResultsStore& store, StationObserver& observer,
                 WallClock wallClock)
    : sink_(sink),
      store_(store),
      observer_(observer),
      wallClock_(wallClock ? std::move(wallClock) : WallClock(SystemNowMs)) {}

// Every refusal comes before the call to Stop, so a plan that is turned down leaves a station that
// is already running as it was.
Result<void, ProfileError> Station::Start(StationPlan plan) {
  if (auto checked = CheckPlan(plan); !checked.ok()) return std::move(checked).error();
  if (!store_.IsOpen()) {
    return ProfileError{"", 0, {kResultsNotOpenText}, "the results store is not open"};
  }
  std::size_t row = 0;
  if (plan.units) {
    auto last = store_.LastListRow(plan.unitListHash);
    if (!last.ok()) return StoreRefusal(last.error());
    // Recorded rows count from 1, so the last one used is also the index of the next: after row 4
    // the station goes on at index 4, the fifth row. With 10 rows, a last row of 10 means none is
    // left.
    if (last.value() >= static_cast<std::int64_t>(plan.units->Count())) {
      return ProfileError{"", 0, {kListAllUsedText}, "every row of the unit list was used"};
    }
    row = static_cast<std::size_t>(std::max<std::int64_t>(last.value(), 0));
  }
  bool reserves = false;
  if (!plan.reuseAddresses) {
    // CheckPlan has made sure every unit of the plan can be built.
    const auto first = UnitProfile(plan, plan.firstNodeAddress, row);
    // A list's rows may name the addresses themselves: only a plain counting run reserves.
    reserves = addressSource_ && plan.countUp && !plan.units && first.ok() &&
               !RecordedNodeAddress(first.value()).empty();
    if (first.ok()) {
      if (auto refused = AddressRefusal(first.value(), kAddressHeldFormat)) {
        return ProfileError{"", 0, std::move(*refused), "the address is held by a passed unit"};
      }
    }
  }
  // Has to come before the numbering is replaced: an open claim is dropped on the numbering it was
  // taken from, which may be the one emplace destroys.
  Stop();
  plan_ = std::move(plan);
  frameType_ = FrameTypeOf(plan_.profile.kind);
  plan_.timings.unplugMisses = std::max(plan_.timings.unplugMisses, 1);
  ownNumbering_.emplace(
      plan_.firstNodeAddress, plan_.countUp, row,
      plan_.units ? std::optional<std::size_t>(plan_.units->Count()) : std::nullopt);
  // A shared numbering takes precedence. Otherwise the pointer leads into this object's own
  // member, which the next Start builds anew.
  numbering_ = sharedNumbering_ ? sharedNumbering_ : &*ownNumbering_;
  reservesAddresses_ = reserves;
  if (reservesAddresses_)
    addressSource_->Request(plan_.profile.kind, numbering_->NextNodeAddress());
  counters_ = {};
  // The hourly rate is measured from the first Tick after the start, not from the start itself.
  startedAt_.reset();
  observer_.OnCounters(counters_);
  EnterProbing();
  return {};
}

// Does nothing on an idle station, so the observer hears of a stop once. JudgeUnit clears the
// claim, so only a unit without a verdict has one to drop here.
void Station::Stop() {
  if (phase_ == Phase::Idle) return;
  phase_ = Phase::Idle;
  watchdog_.Disarm();
  // A unit never judged gives its address and row back.
  if (claim_) numbering_->Drop(*claim_);
  claim_.reset();
  SetStep(StationStep::Stopped);
}

void Station::Tick(Ms now) {
  // Kept even while idle: OnFrame is given no time, so deadlines set from an answer count from the
  // latest Tick.
  now_ = now;
  if (phase_ == Phase::Idle) return;
  if (!startedAt_) startedAt_ = now;
  switch (phase_) {
    case Phase::Probing:
      // Stations sharing a unit list stop together once another has used up its last row.
      if (!numbering_->RowsLeft()) {
        Halt(CoreMessage{kStoppedListUsedUpText});
        return;
      }
      if (nextPoll_ && now < *nextPoll_) return;
      // Set before sending, so a poll that could not be sent also waits a full interval before the
      // next try.
      nextPoll_ = now + plan_.timings.probeInterval;
      Send(VersionCode());
      return;
    case Phase::Writing:
      if (watchdog_.Expired(now)) FailUnit(CoreMessage{kWriteNoAnswerText});
      return;
    case Phase::ReadingBack:
      if (watchdog_.Expired(now)) FailUnit(CoreMessage{kReadBackNoAnswerText});
      return;
    case Phase::AwaitingRemoval:
      PollForRemoval(now);
      return;
    case Phase::Idle:
      return;
  }
}

// Only the answer the current phase waits for has an effect. A late version answer during writing,
// say, carries another code and is dropped.
void Station::OnFrame(std::span<const std::uint8_t> frame, FrameHeader header) {
  if (phase_ == Phase::Idle || header.type != frameType_) return;
  switch (phase_) {
    case Phase::Probing:
      if (header.code == VersionCode()) {
        const FrameReader reader(frame);
        BeginUnit(
            ReplyText(reader.Payload(), reader.LengthByte(), VersionBufferOf(plan_.profile.kind)),
            reader.Address());
      }
      return;
    case Phase::Writing:
      if (header.code != WriteCode(sides_[sideIndex_])) return;
      watchdog_.Disarm();
      // With two sides the index goes from 0 to 1 and the second side is written; at 2 all are
      // written, and it returns to 0 so reading back starts with the first.
      if (++sideIndex_ < sides_.size()) {
        WriteSide();
        return;
      }
      sideIndex_ = 0;
      phase_ = Phase::ReadingBack;
      SetStep(StationStep::ReadingBack);
      ReadSide();
      return;
    case Phase::ReadingBack:
      if (header.code == ReadCode(sides_[sideIndex_])) OnReadBack(frame, header);
      return;
    case Phase::AwaitingRemoval:
      if (header.code == VersionCode()) OnRemovalPollAnswer(frame);
      return;
    case Phase::Idle:
      return;
  }
}

// A unit in progress is judged first, so that it is recorded as failed. When JudgeUnit returns
// false it has already halted the station, and a second Halt would report another reason.
void Station::OnPortLost() {
  if (phase_ == Phase::Idle) return;
  if (UnitInProgress() && !JudgeUnit(Verdict::Fail, CoreMessage{kPortLostText})) return;
  Halt(CoreMessage{kStoppedPortLostText});
}

void Station::EnterProbing() {
  phase_ = Phase::Probing;
  // With no time set, the next Tick polls at once.
  nextPoll_.reset();
  SetStep(StationStep::WaitingForUnit);
}

// Clears what the last wait left behind. A poll still marked as pending would count as a miss
// before this unit had been asked anything.
void Station::EnterRemoval() {
  phase_ = Phase::AwaitingRemoval;
  nextPoll_.reset();
  pollPending_ = false;
  misses_ = 0;
  removalAddress_.reset();
  SetStep(StationStep::AwaitingRemoval);
}

// Claims an address and row for the unit that answered, then checks it before anything is sent. A
// version mismatch fails the unit, while an address already held halts the station, which gives
// the claim back through Stop.
void Station::BeginUnit(std::string version, std::int32_t address) {
  if (!numbering_->RowsLeft()) {
    Halt(CoreMessage{kStoppedListUsedUpText});
    return;
  }
  claim_ = numbering_->Take();
  // The reserved address, when it came; otherwise the station's own count (the server away:
  // a clash with another station is found when the unit reaches the server).
  if (reservesAddresses_) {
    if (const std::optional<std::int32_t> reserved = addressSource_->Reserved())
      numbering_->Replace(*claim_, *reserved);
  }
  auto unit = UnitProfile(plan_, claim_->nodeAddress, claim_->row);
  if (!unit.ok()) {
    Halt(unit.error().message);
    return;
  }
  unit_ = std::move(unit).value();
  version_ = std::move(version);
  foundAddress_ = FormatAddress8(address);
  sides_ = HeldSides(unit_);
  sideIndex_ = 0;
  // Left over from the unit before, these would end up in this one's record if it failed early.
  written_.clear();
  readBack_.clear();
  differences_.clear();
  phase_ = Phase::Writing;
  const auto& expected = plan_.profile.expectedVersion;
  if (expected && *expected != version_) {
    // Judged before anything is written: the unit keeps what it had.
    FailUnit(VersionMismatchReason(*expected, version_));
    return;
  }
  if (!plan_.reuseAddresses) {
    // Another station on the same results may have given it since the start.
    if (auto refused = AddressRefusal(unit_, kStoppedAddressHeldFormat)) {
      Halt(*refused);
      return;
    }
  }
  // Announced only after the checks, so a unit turned away by its version never shows as being
  // written.
  SetStep(StationStep::Writing);
  WriteSide();
}

void Station::WriteSide() {
  const RadioSide side = sides_[sideIndex_];
  // Relies on sides_ coming from HeldSides for this same unit_, so that the section is there to
  // dereference.
  const FieldValues& values = *unit_.Section(side);
  auto payload = EncodeSection(plan_.profile.kind, side, values);
  if (!payload.ok()) {
    // The plan was checked at the start, so only a counted node address can get here.
    Halt(Joined({payload.error().field}, payload.error().message));
    return;
  }
  // Noted before sending, so the record shows the intended values even if the send fails.
  written_[side] = values;
  // On false, Send has already failed the unit or halted the station, so no deadline may be set
  // for it.
  if (!Send(WriteCode(side), std::span<const std::uint8_t>(payload.value()))) return;
  watchdog_.Arm(now_, plan_.timings.replyTimeout);
}

void Station::ReadSide() {
  if (!Send(ReadCode(sides_[sideIndex_]))) return;
  watchdog_.Arm(now_, plan_.timings.replyTimeout);
}

// Decodes the answer, compares it with what was written to this side and adds the differences to
// those of earlier sides. The verdict waits for the last side, so one failure reason covers them
// all.
void Station::OnReadBack(std::span<const std::uint8_t> frame, FrameHeader header) {
  watchdog_.Disarm();
  const RadioSide side = sides_[sideIndex_];
  const TerminalKind kind = plan_.profile.kind;
  DecodeContext context;
  context.visiblePage = PageOf(kind);
  const auto effects = DecodeFrame(frame, header, context);
  FieldValues values = ReadBackValues(kind, side, effects);
  auto differences = CompareSection(kind, side, written_[side], values);
  differences_.insert(differences_.end(), differences.begin(), differences.end());
  readBack_[side] = std::move(values);
  if (++sideIndex_ < sides_.size()) {
    ReadSide();
    return;
  }
  const bool pass = differences_.empty();
  if (JudgeUnit(pass ? Verdict::Pass : Verdict::Fail,
                pass ? CoreMessage{} : DifferencesReason(kind, differences_)))
    EnterRemoval();
}

// A poll still unanswered when the next is due counts as one miss, and any answer sets the count
// back to 0. With 3 misses and an interval of 500 ms, polls at 0, 500 and 1000 without an answer
// make the unit count as gone at 1500.
void Station::PollForRemoval(Ms now) {
  if (nextPoll_ && now < *nextPoll_) return;
  if (pollPending_ && ++misses_ >= plan_.timings.unplugMisses) {
    if (UnitGone()) EnterProbing();
    return;
  }
  // The same command every time, so the unit sees nothing new to do while it waits.
  pollPending_ = true;
  nextPoll_ = now + plan_.timings.probeInterval;
  Send(VersionCode());
}

void Station::OnRemovalPollAnswer(std::span<const std::uint8_t> frame) {
  pollPending_ = false;
  misses_ = 0;
  const FrameReader reader(frame);
  const std::int32_t address = reader.Address();
  // The first answer after the verdict is the one to compare with, not the address the unit was
  // found with, since writing may have changed that.
  if (!removalAddress_) {
    removalAddress_ = address;
    return;
  }
  if (address == *removalAddress_) return;
  // Another terminal answers where the judged one did: it was swapped faster than the polls
  // could tell. The answer is the new unit's version.
  if (UnitGone()) {
    BeginUnit(ReplyText(reader.Payload(), reader.LengthByte(), VersionBufferOf(plan_.profile.kind)),
              address);
  }
}

// Doesn't test for removal: the caller has already decided that. It returns whether the station
// can take another unit, and false means it has halted.
bool Station::UnitGone() {
  if (!numbering_->RowsLeft()) {
    Halt(CoreMessage{kStoppedListUsedUpText});
    return false;
  }
  return true;
}

// A failed unit has to be removed too; going straight back to probing would find the same unit and
// start on it again.
void Station::FailUnit(CoreMessage reason) {
  if (JudgeUnit(Verdict::Fail, std::move(reason))) EnterRemoval();
}

// Stores the record, then updates the counters, settles the claim and tells the observer. A record
// that could not be stored halts the station only at the end, so the verdict is still shown. False
// means halted, and the caller must not enter another phase.
bool Station::JudgeUnit(Verdict verdict, CoreMessage reason) {
  watchdog_.Disarm();
  UnitRecord record;
  record.id = NewUnitId();
  record.timeMs = wallClock_();
  record.utcOffsetMinutes = LocalUtcOffsetMinutes(record.timeMs);
  record.station = plan_.stationName;
  record.port = plan_.port;
  record.kind = plan_.profile.kind;
  record.nodeAddress = RecordedNodeAddress(unit_);
  record.foundNodeAddress = foundAddress_;
  record.firmwareVersion = version_;
  record.profileName = plan_.profileName;
  record.profileHash = plan_.profileHash;
  record.writtenValues = SideValuesJson(written_);
  record.readValues = SideValuesJson(readBack_);
  record.verdict = verdict;
  record.reason = reason.Text();
  if (plan_.units && claim_) {
    record.unitListHash = plan_.unitListHash;
    // Rows are recorded from 1: index 0 is stored as 1, which Start relies on when it resumes a
    // list.
    record.unitListRow = static_cast<std::int64_t>(claim_->row) + 1;
  }
  const auto stored = store_.Record(record);

  (verdict == Verdict::Pass ? counters_.passed : counters_.failed) += 1;
  // Before the first Tick the elapsed time is 0 and the rate stays 0 instead of dividing by it. 30
  // units in 1,800,000 ms give 60 an hour.
  const auto elapsed = now_ - startedAt_.value_or(now_);
  counters_.unitsPerHour = elapsed.count() > 0
                               ? (counters_.passed + counters_.failed) * 3'600'000.0 /
                                     static_cast<double>(elapsed.count())
                               : 0.0;
  // A failed unit's address goes to the next unit; a list row is used once, whatever the verdict.
  if (claim_) numbering_->Judged(*claim_, verdict == Verdict::Pass);
  // Cleared before a possible Halt below, whose Stop would otherwise drop a claim that is already
  // settled.
  claim_.reset();
  // Asked only after a pass and after Judged has moved the numbering on. After a failure the
  // earlier request stands, since a new one would replace its answer.
  if (verdict == Verdict::Pass && reservesAddresses_)
    addressSource_->Request(plan_.profile.kind, numbering_->NextNodeAddress());

  observer_.OnVerdict(UnitVerdict{verdict, record.nodeAddress, version_, differences_,
                                  std::move(reason), foundAddress_});
  observer_.OnCounters(counters_);
  if (!stored.ok()) {
    Halt({kResultsRecordFailedFormat, {stored.error().reason}});
    return false;
  }
  return true;
}

// Gives the reason not to use the unit's address, or nothing when it is free. A store that cannot
// answer counts as a refusal too, so no address is used unchecked.
std::optional<CoreMessage> Station::AddressRefusal(const Profile& unit,
                                                   std::string_view heldFormat) {
  const std::string text = RecordedNodeAddress(unit);
  std::int64_t address = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), address);
  // A profile without a node address gives none.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  const auto held = store_.AddressPassed(unit.kind, address);
  if (!held.ok()) return held.error().message;
  if (!held.value()) return {};
  return CoreMessage{heldFormat, {text}};
}

// Stops first, so the observer hears the Stopped step before the reason.
void Station::Halt(const CoreMessage& reason) {
  Stop();
  observer_.OnHalted(reason);
}

void Station::SetStep(StationStep step) {
  step_ = step;
  observer_.OnStep(step);
}

// A closed port fails the unit in progress and halts the station; another send error fails only
// the unit, and between units it just returns false. After false the phase may have changed, so a
// caller in the middle of a unit must return at once.
bool Station::Send(std::uint8_t code, std::optional<std::span<const std::uint8_t>> payload) {
  const SendResult sent = sink_.Send(frameType_, code, payload);
  if (sent == SendResult::Ok) return true;
  if (sent == SendResult::Closed) {
    OnPortLost();
  } else if (UnitInProgress()) {
    FailUnit(CoreMessage{kSendFailedText});
  }
  return false;
}

}  // namespace tarnwick
