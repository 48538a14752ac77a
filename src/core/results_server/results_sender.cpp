/*
 * Moves a station's units from its local file to the shared server in steps driven by the caller's
 * clock. Round counts what waits, connects if need be, sends one batch and marks each unit in the
 * file as it goes; a step that fails there goes to Failed, which sets the retry time that Round
 * and Reserve both check before they use the server. Reserve never connects, so it can give an
 * address only after a Round has connected. Nothing here takes a lock: calls must not overlap.
 */
#include "results_server/results_sender.h"

#include <algorithm>
#include <utility>

#include "kind/kind_table.h"
#include "results/unit_id.h"
#include "results_server/connection_text.h"
#include "results_server/server_texts.h"

namespace tarnwick {

CoreMessage ServerStateText(const ServerState& state) {
  return CoreMessage{kServerStateFormat,
                     {CoreMessage{state.connected ? kServerConnectedText : kServerDisconnectedText},
                      std::to_string(state.waiting)}};
}

ResultsSender::ResultsSender(std::string localPath, std::string connection)
    : ResultsSender(std::move(localPath), std::move(connection), Options{}) {}

ResultsSender::ResultsSender(std::string localPath, std::string connection, Options options)
    : localPath_(std::move(localPath)),
      connection_(std::move(connection)),
      options_(options),
      backoff_(options.firstBackoff) {}

std::vector<CoreMessage> ResultsSender::TakeLog() {
  std::vector<CoreMessage> log;
  log.swap(log_);
  return log;
}

// Opens the local file on first need and tries again at the next call if that failed. On false,
// state_.waiting keeps its last count.
bool ResultsSender::CountWaiting() {
  if (!local_.IsOpen()) {
    if (!local_.Open(localPath_).ok()) return false;
  }
  const auto waiting = local_.UnsentCount();
  if (!waiting.ok()) return false;
  state_.waiting = waiting.value();
  // state_ starts as not connected, so units left over from an earlier run count as a backlog too.
  if (!state_.connected && state_.waiting > 0) behind_ = true;
  return true;
}

std::optional<ResultsSender::Ms> ResultsSender::Round(Ms now) {
  // The count stays true while the server is away: the window shows it.
  if (!CountWaiting()) {
    Failed(now, ResultsFailure{{kResultsOpenFailedText}, "the local results file cannot be read"});
    return retryAt_;
  }
  if (retryAt_ && now < *retryAt_) return retryAt_;
  retryAt_.reset();
  if (!server_.Connected()) {
    state_.connected = false;
    if (const ResultsStatus opened = server_.Open(connection_); !opened.ok()) {
      Failed(now, opened.error());
      return retryAt_;
    }
    state_.connected = true;
    outageReported_ = false;
    log_.push_back(CoreMessage{kServerConnectedFormat, {ShownConnection(connection_)}});
    // CountWaiting ran while state_ may still have said connected; a break noticed only now makes
    // these units a backlog as well.
    if (state_.waiting > 0) behind_ = true;
  }
  auto batch = local_.Unsent(options_.batch);
  if (!batch.ok()) {
    Failed(now, batch.error());
    return retryAt_;
  }
  for (LocalUnit& waiting : batch.value()) {
    if (waiting.unit.id.empty()) {
      // A unit from before ids were given gets one, kept in the file before it is first sent.
      waiting.unit.id = NewUnitId();
      // If the id were lost after a send, the retry would carry a new one and the server would
      // store the unit twice.
      if (const ResultsStatus given = local_.GiveId(waiting.row, waiting.unit.id); !given.ok()) {
        Failed(now, given.error());
        return retryAt_;
      }
    }
    const auto sent = server_.Send(waiting.unit, waiting.row);
    // A refusal is told from other failures by its message alone, so the store must report it with
    // exactly this text.
    if (!sent.ok() && sent.error().message == CoreMessage{kServerRefusedUnitText}) {
      // One unit the server will never take must not hold back every unit after it.
      log_.push_back(CoreMessage{kServerUnitRefusedFormat, {waiting.unit.id, sent.error().reason}});
      if (const ResultsStatus marked = local_.MarkRefused(waiting.row); !marked.ok()) {
        Failed(now, marked.error());
        return retryAt_;
      }
      state_.waiting = std::max<std::int64_t>(state_.waiting - 1, 0);
      continue;
    }
    if (!sent.ok()) {
      Failed(now, sent.error());
      return retryAt_;
    }
    if (sent.value() == SendOutcome::AddressConflict) {
      log_.push_back(CoreMessage{
          kServerAddressConflictFormat,
          {std::string(KindName(waiting.unit.kind)), waiting.unit.nodeAddress, waiting.unit.id}});
    }
    // Marked only after the server answered. A conflict and an AlreadyThere come here too, since
    // the server holds the unit in both cases.
    if (const ResultsStatus marked = local_.MarkSent(waiting.row); !marked.ok()) {
      Failed(now, marked.error());
      return retryAt_;
    }
    state_.waiting = std::max<std::int64_t>(state_.waiting - 1, 0);
  }
  backoff_ = options_.firstBackoff;
  // A full batch suggests more behind it: with a batch of 200, reading 200 asks for another round
  // at once, while 37 goes on to the recount.
  if (batch.value().size() == options_.batch) return now;
  // The recount finds units recorded during the sends. If it fails, the round due at once meets
  // the same check at its top and backs off there.
  if (!CountWaiting()) return now;
  if (state_.waiting > 0) return now;
  if (behind_) {
    behind_ = false;
    log_.push_back(CoreMessage{kServerBacklogEmptyText});
  }
  return std::nullopt;
}

std::optional<std::int32_t> ResultsSender::Reserve(const AddressRequest& request, Ms now) {
  // While a back-off runs the server is known to be away: the station counts by itself.
  if (retryAt_ && now < *retryAt_) return std::nullopt;
  if (!server_.Connected()) return std::nullopt;
  auto reserved = server_.ReserveAddress(request.kind, request.station, request.atLeast);
  if (reserved.ok()) {
    reserveReported_ = false;
    return reserved.value();
  }
  if (!server_.Connected()) {
    Failed(now, reserved.error());
  } else if (!reserveReported_) {
    // Connected but refused (a right not granted, the addresses used up): said once.
    reserveReported_ = true;
    log_.push_back(CoreMessage{kServerNoAddressFormat, {reserved.error().reason}});
  }
  return std::nullopt;
}

// Closes the server only if its connection is gone; a failure of the local file leaves a working
// one open. The wait doubles from the first back-off up to the longest: by default 1, 2, 4, 8, 16,
// 32, then 60 seconds.
void ResultsSender::Failed(Ms now, const ResultsFailure& failure) {
  state_.connected = server_.Connected();
  if (!state_.connected) server_.Close();
  if (state_.waiting > 0) behind_ = true;
  // Once an outage: the retries that fail after it say nothing new.
  if (!outageReported_) {
    outageReported_ = true;
    log_.push_back(CoreMessage{kServerLostFormat, {failure.message, failure.reason}});
  }
  retryAt_ = now + backoff_;
  backoff_ = std::min(backoff_ * 2, options_.longestBackoff);
}

}  // namespace tarnwick
