#pragma once
// Sends the units a station recorded in its local file on to the shared server, oldest first,
// each in a transaction of its own and keyed by its id, so that a unit sent twice (its answer
// lost, the station killed before it marked it) is stored once. While the server is away it
// tries again after a back-off that doubles up to a limit, and the units wait in the file.
//
// Round does one step on the caller's clock and says when the next is due: the sender thread
// calls it, tests call it by hand. Everything it reports is data: the state, and the log's
// lines (connected, the server away, the backlog sent, an address conflict).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "results/sqlite_results_store.h"
#include "results_server/pg_results_store.h"
#include "text/core_message.h"

namespace tarnwick {

// A station's wish for the next node address of a kind (see AddressSource).
struct AddressRequest {
  TerminalKind kind = TerminalKind::Th;
  std::int32_t atLeast = 1;
  std::string station;
};

struct ServerState {
  bool connected = false;
  std::int64_t waiting = 0;  // units in the local file the server does not have yet
  friend bool operator==(const ServerState&, const ServerState&) = default;
};

// "服务器: 已连接，0 条待上传".
[[nodiscard]] CoreMessage ServerStateText(const ServerState& state);

class ResultsSender {
 public:
  using Ms = std::chrono::milliseconds;
  struct Options {
    Ms firstBackoff{1000};
    Ms longestBackoff{60000};
    std::size_t batch = 200;  // units read from the file at a time
  };

  // `localPath` is the station's file, opened here on a connection of the sender's own.
  ResultsSender(std::string localPath, std::string connection);
  ResultsSender(std::string localPath, std::string connection, Options options);

  // One step at `now`: unless a back-off runs, connects if need be and sends one batch. Returns
  // when the next step is due: `now` while more waits, the end of the back-off after a
  // failure, nothing when all is sent (the next unit recorded is the next occasion).
  std::optional<Ms> Round(Ms now);

  // Reserves an address on the server when it is connected (Round connects); nothing while it
  // is away or refuses, and the station then counts by itself.
  std::optional<std::int32_t> Reserve(const AddressRequest& request, Ms now);

  [[nodiscard]] const ServerState& State() const { return state_; }
  // The log's lines since the last call.
  [[nodiscard]] std::vector<CoreMessage> TakeLog();

 private:
  void Failed(Ms now, const ResultsFailure& failure);
  bool CountWaiting();

  std::string localPath_;
  std::string connection_;
  Options options_;
  SqliteResultsStore local_;
  PgResultsStore server_;
  ServerState state_;
  std::optional<Ms> retryAt_;
  Ms backoff_;
  bool outageReported_ = false;
  bool reserveReported_ = false;
  bool behind_ = false;  // units waited while the server was away: say when they are sent
  std::vector<CoreMessage> log_;
};

}  // namespace tarnwick
