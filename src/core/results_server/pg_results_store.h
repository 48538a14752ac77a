#pragma once
// The shared results server: one PostgreSQL database that every station of a line records
// into, reached through libpq. Open takes a libpq connection string ("host=db port=5432
// dbname=results user=station sslmode=require"); the password comes from libpq's own password
// or service file, and a string that carries one is refused.
//
// A station only reads the schema's version, refusing a newer one or none; the schema is
// created and brought up to date by InitServerSchema, run once by the tables' owner. Every
// value travels as a bound parameter, never spliced into SQL text.
//
// A unit is keyed by its id: sending it again (after a lost answer, a crash) changes nothing.
// A passed unit's node address is unique per kind; a unit that passed with an address another
// station had given meanwhile is kept too, marked as a conflict, and reported as one.
//
// One thread at a time; each call waits for the server (up to the connect timeout when it is
// away), so a caller that must not block runs it on a worker.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "results/results_store.h"

struct pg_conn;

namespace tarnwick {

inline constexpr int kServerSchemaVersion = 2;

enum class SendOutcome {
  Stored,
  AlreadyThere,     // sent before: the server kept the first
  AddressConflict,  // stored, marked: a passed unit of the kind already has its address
};

class PgResultsStore final : public ResultsStore {
 public:
  PgResultsStore() = default;
  ~PgResultsStore() override;
  PgResultsStore(const PgResultsStore&) = delete;
  PgResultsStore& operator=(const PgResultsStore&) = delete;

  ResultsStatus Open(const std::string& connection) override;
  // Sends the unit as Send does with sequence 0; returns 0 (the server numbers no rows).
  Result<std::int64_t, ResultsFailure> Record(const UnitRecord& unit) override;
  Result<std::vector<UnitRecord>, ResultsFailure> Query(std::int64_t fromMs,
                                                        std::int64_t toMs) override;
  Result<std::optional<std::int64_t>, ResultsFailure> HighestPassedAddress(
      TerminalKind kind) override;
  Result<bool, ResultsFailure> AddressPassed(TerminalKind kind, std::int64_t address) override;
  Result<std::int64_t, ResultsFailure> LastListRow(const std::string& listHash) override;
  void Close() override;
  [[nodiscard]] bool IsOpen() const override { return conn_ != nullptr; }

  // Stores one unit in a transaction of its own; `sequence` is its row in the station's own
  // file, which orders a station's units. The unit must have an id.
  Result<SendOutcome, ResultsFailure> Send(const UnitRecord& unit, std::int64_t sequence);
  // The units with fromMs <= timeMs < toMs (of `station` only, unless it is empty), oldest
  // first, handed to `row` one at a time as the server sends them: a large range is never
  // held whole. `row` returns false to stop.
  ResultsStatus Stream(std::int64_t fromMs, std::int64_t toMs, const std::string& station,
                       const std::function<bool(const UnitRecord&)>& row);
  // Reserves for `station` the next node address of `kind`: the first at or above `atLeast`
  // that lies above every address reserved or given to a passed unit of the kind. Two stations
  // asking at once get two addresses.
  Result<std::int32_t, ResultsFailure> ReserveAddress(TerminalKind kind, const std::string& station,
                                                      std::int32_t atLeast);
  // False once the connection broke (the server went away, or ended it).
  [[nodiscard]] bool Connected() const;

 private:
  pg_conn* conn_ = nullptr;
};

// Connects to `connection` and creates the schema, or brings an older one up to date, in one
// transaction; a newer one is refused and left as it is. For the tables' owner, once.
ResultsStatus InitServerSchema(const std::string& connection);

}  // namespace tarnwick
