#include "results_server/pg_results_store.h"

#include <libpq-fe.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <climits>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "kind/kind_table.h"
#include "results_server/connection_text.h"
#include "results_server/server_texts.h"

namespace tarnwick {
namespace {

using PgResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

// The tables' names are the schema's, here only. "results" holds one row per unit of every
// station; "results_schema" the schema's version, which stations read and never write.
//
// node_number is the node address as a number where it spells one (the page's text keeps its
// leading zeros): passed units are unique per kind and number, except those marked as a
// conflict (passed here while another station gave the address and this one could not ask).
// station_seq is the unit's row in its station's file: a station's units in the order judged.
constexpr const char* kCreateSchemaV1[] = {
    "CREATE TABLE results_schema (version integer NOT NULL)",
    "CREATE TABLE results ("
    " id uuid PRIMARY KEY,"
    " station text NOT NULL,"
    " station_seq bigint NOT NULL,"
    " kind text NOT NULL,"
    " node_address text NOT NULL,"
    " node_number bigint,"
    " found_node_address text NOT NULL,"
    " firmware_version text NOT NULL,"
    " profile_name text NOT NULL,"
    " profile_hash text NOT NULL,"
    " written_values jsonb NOT NULL,"
    " read_values jsonb NOT NULL,"
    " verdict text NOT NULL CHECK (verdict IN ('pass', 'fail')),"
    " reason text NOT NULL,"
    " unit_list_hash text NOT NULL,"
    " unit_list_row bigint NOT NULL,"
    " time_ms bigint NOT NULL,"
    " utc_offset_min integer NOT NULL,"
    " judged_at timestamptz NOT NULL,"
    " received_at timestamptz NOT NULL DEFAULT clock_timestamp(),"
    " address_conflict boolean NOT NULL DEFAULT false)",
    // A day's export, one station's or all.
    "CREATE INDEX results_by_time ON results (time_ms, station, station_seq)",
    // A unit looked up by its address.
    "CREATE INDEX results_by_address ON results (kind, node_address)",
    "CREATE UNIQUE INDEX results_passed_address ON results (kind, node_number)"
    " WHERE verdict = 'pass' AND NOT address_conflict AND node_number IS NOT NULL",
    "INSERT INTO results_schema (version) VALUES (1)",
};

// Version 2 keeps the serial port a unit was on, and gives node addresses out from the server:
// a station reserves the next address of a kind before it writes it, so two stations never give
// the same one. The primary key makes two reservations of one address impossible; a number is
// reserved for good, used or not.
constexpr const char* kFromVersion1[] = {
    "ALTER TABLE results ADD COLUMN port text NOT NULL DEFAULT ''",
    "CREATE TABLE address_reservations ("
    " kind text NOT NULL,"
    " node_number bigint NOT NULL,"
    " station text NOT NULL,"
    " reserved_at timestamptz NOT NULL DEFAULT clock_timestamp(),"
    " PRIMARY KEY (kind, node_number))",
    "UPDATE results_schema SET version = 2",
};
static_assert(kServerSchemaVersion == 2, "the schemas above end at version 2");

constexpr char kPassedAddressIndex[] = "results_passed_address";
// Two admin commands at once create the schema once.
constexpr char kSchemaLock[] = "SELECT pg_advisory_xact_lock(7261746572)";

constexpr char kInsert[] =
    "INSERT INTO results (id, station, station_seq, kind, node_address, node_number,"
    " found_node_address, firmware_version, profile_name, profile_hash, written_values,"
    " read_values, verdict, reason, unit_list_hash, unit_list_row, time_ms, utc_offset_min,"
    " judged_at, address_conflict, port)"
    " VALUES ($1::uuid, $2, $3::bigint, $4, $5, $6::bigint, $7, $8, $9, $10, $11::jsonb,"
    " $12::jsonb, $13, $14, $15, $16::bigint, $17::bigint, $18::integer,"
    " to_timestamp($17::bigint / 1000.0), $19::boolean, $20)"
    " ON CONFLICT (id) DO NOTHING";

constexpr char kSelectUnits[] =
    "SELECT id::text, station, kind, node_address, found_node_address, firmware_version,"
    " profile_name, profile_hash, written_values::text, read_values::text, verdict, reason,"
    " unit_list_hash, unit_list_row, time_ms, utc_offset_min, port FROM results"
    " WHERE time_ms >= $1::bigint AND time_ms < $2::bigint AND ($3 = '' OR station = $3)"
    " ORDER BY time_ms, station, station_seq";

// The reserved numbers and the passed units' both count: addresses given before the server
// gave them (or by a station that could not reach it) are never handed out again.
constexpr char kReserve[] =
    "INSERT INTO address_reservations (kind, node_number, station)"
    " SELECT $1, greatest($3::bigint,"
    "  COALESCE((SELECT max(node_number) FROM address_reservations WHERE kind = $1), 0) + 1,"
    "  COALESCE((SELECT max(node_number) FROM results WHERE kind = $1 AND verdict = 'pass'"
    "   AND NOT address_conflict AND node_number IS NOT NULL), 0) + 1), $2"
    " ON CONFLICT DO NOTHING RETURNING node_number";
// Reservations of a kind take turns, held until their transaction ends: without it, stations
// asking at once would compute the same number and all but one would have to try again.
constexpr char kReserveLock[] = "SELECT pg_advisory_xact_lock(1953983329, hashtext($1))";
// Should a reservation still meet a taken number (a row put in by hand), the next try sees it.
constexpr int kReserveTries = 8;

std::string Trimmed(const char* text) {
  std::string s = text ? text : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

ResultsFailure Failed(std::string_view message, PGconn* conn, const PGresult* result = nullptr) {
  std::string reason = result ? Trimmed(PQresultErrorMessage(result)) : std::string();
  if (reason.empty()) reason = Trimmed(conn ? PQerrorMessage(conn) : "out of memory");
  return {{message}, reason};
}

std::string_view SqlState(const PGresult* result) {
  const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
  return state ? state : "";
}

PgResult Exec(PGconn* conn, const char* sql, std::initializer_list<const char*> params = {}) {
  return PgResult(PQexecParams(conn, sql, static_cast<int>(params.size()), nullptr,
                               params.size() ? params.begin() : nullptr, nullptr, nullptr, 0),
                  PQclear);
}

bool Ok(const PgResult& result) {
  const ExecStatusType status = PQresultStatus(result.get());
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

struct Connection {
  PGconn* conn = nullptr;
  std::optional<ResultsFailure> failure;
};

Connection Connect(const std::string& connection) {
  if (!ConnectionReadable(connection)) {
    return {nullptr,
            ResultsFailure{{kServerConnectFailedText}, "the connection string is invalid"}};
  }
  if (ConnectionHasPassword(connection)) {
    return {nullptr,
            ResultsFailure{{kServerPasswordGivenText}, "the connection string holds a password"}};
  }
  // Defaults the string may override (it comes after them): a station notices a server that is
  // away within seconds, and a connection the network dropped without a word within a minute.
  const char* keywords[] = {"connect_timeout",
                            "keepalives_idle",
                            "keepalives_interval",
                            "keepalives_count",
                            "tcp_user_timeout",
                            "application_name",
                            "dbname",
                            nullptr};
  const char* values[] = {"5", "15", "5", "3", "30000", "tarnwick", connection.c_str(), nullptr};
  PGconn* conn = PQconnectdbParams(keywords, values, 1);
  if (!conn || PQstatus(conn) != CONNECTION_OK || PQsetClientEncoding(conn, "UTF8") != 0) {
    std::string reason = Trimmed(conn ? PQerrorMessage(conn) : "out of memory");
    reason += " [";
    reason += ShownConnection(connection);
    reason += ']';
    PQfinish(conn);
    return {nullptr, ResultsFailure{{kServerConnectFailedText}, std::move(reason)}};
  }
  return {conn, std::nullopt};
}

ResultsFailure NewerSchema(int version) {
  return {{kServerNewerText},
          "server schema version " + std::to_string(version) + ", this program knows up to " +
              std::to_string(kServerSchemaVersion)};
}

// The text as jsonb takes it: JSON as it is; anything else (a damaged local row) as a JSON
// string holding it, so that one bad row cannot hold up the units after it.
std::string JsonValue(const std::string& text) {
  if (nlohmann::json::accept(text)) return text;
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The node address as a number when it spells one ("00000124", "-0000001").
std::optional<std::string> NodeNumber(const std::string& address) {
  std::int64_t number = 0;
  const char* end = address.data() + address.size();
  const auto [at, error] = std::from_chars(address.data(), end, number);
  if (address.empty() || error != std::errc() || at != end) return std::nullopt;
  return std::to_string(number);
}

std::string Cell(const PGresult* r, int row, int column) {
  return std::string(PQgetvalue(r, row, column),
                     static_cast<std::size_t>(PQgetlength(r, row, column)));
}

std::int64_t Number(const PGresult* r, int row, int column) {
  std::int64_t n = 0;
  const std::string text = Cell(r, row, column);
  std::from_chars(text.data(), text.data() + text.size(), n);
  return n;
}

Result<UnitRecord, ResultsFailure> ReadUnit(const PGresult* r, int row) {
  UnitRecord unit;
  unit.id = Cell(r, row, 0);
  unit.station = Cell(r, row, 1);
  const std::optional<TerminalKind> kind = KindFromName(Cell(r, row, 2));
  unit.nodeAddress = Cell(r, row, 3);
  unit.foundNodeAddress = Cell(r, row, 4);
  unit.firmwareVersion = Cell(r, row, 5);
  unit.profileName = Cell(r, row, 6);
  unit.profileHash = Cell(r, row, 7);
  unit.writtenValues = Cell(r, row, 8);
  unit.readValues = Cell(r, row, 9);
  const std::optional<Verdict> verdict = VerdictFromCode(Cell(r, row, 10));
  unit.reason = Cell(r, row, 11);
  unit.unitListHash = Cell(r, row, 12);
  unit.unitListRow = Number(r, row, 13);
  unit.timeMs = Number(r, row, 14);
  unit.utcOffsetMinutes = static_cast<int>(Number(r, row, 15));
  unit.port = Cell(r, row, 16);
  // A kind this program does not know (a newer station's) is reported, not shown as another.
  if (!kind || !verdict) {
    return ResultsFailure{{kServerQueryFailedText},
                          "unit " + unit.id + " has an unknown kind or verdict"};
  }
  unit.kind = *kind;
  unit.verdict = *verdict;
  return unit;
}

}  // namespace

PgResultsStore::~PgResultsStore() {
  Close();
}

ResultsStatus PgResultsStore::Open(const std::string& connection) {
  Close();
  Connection connected = Connect(connection);
  if (connected.failure) return *connected.failure;
  PGconn* conn = connected.conn;
  const PgResult version = Exec(conn, "SELECT max(version) FROM results_schema");
  if (!Ok(version)) {
    ResultsFailure failure = SqlState(version.get()) == "42P01"
                                 ? ResultsFailure{{kServerNotInitialisedText}, "no results_schema"}
                                 : Failed(kServerConnectFailedText, conn, version.get());
    PQfinish(conn);
    return failure;
  }
  const int found =
      PQgetisnull(version.get(), 0, 0) ? 0 : static_cast<int>(Number(version.get(), 0, 0));
  if (found > kServerSchemaVersion) {
    PQfinish(conn);
    return NewerSchema(found);
  }
  if (found < kServerSchemaVersion) {
    PQfinish(conn);
    return ResultsFailure{{kServerNotInitialisedText},
                          "server schema version " + std::to_string(found)};
  }
  conn_ = conn;
  return {};
}

Result<std::int64_t, ResultsFailure> PgResultsStore::Record(const UnitRecord& unit) {
  auto sent = Send(unit, 0);
  if (!sent.ok()) return std::move(sent).error();
  return 0;
}

Result<SendOutcome, ResultsFailure> PgResultsStore::Send(const UnitRecord& unit,
                                                         std::int64_t sequence) {
  if (!conn_) return ResultsFailure{{kResultsNotOpenText}, "the server is not connected"};
  if (static_cast<std::size_t>(unit.kind) >= kKindTable.size() || unit.id.empty()) {
    return ResultsFailure{{kServerSendFailedText}, "a unit without kind or id"};
  }
  const std::string sequenceText = std::to_string(sequence);
  const std::string kind(KindName(unit.kind));
  const std::optional<std::string> number = NodeNumber(unit.nodeAddress);
  const std::string written = JsonValue(unit.writtenValues);
  const std::string read = JsonValue(unit.readValues);
  const std::string verdict(VerdictCode(unit.verdict));
  const std::string listRow = std::to_string(unit.unitListRow);
  const std::string timeMs = std::to_string(unit.timeMs);
  const std::string offset = std::to_string(unit.utcOffsetMinutes);
  const auto insert = [&](const char* conflict) {
    return Exec(conn_, kInsert,
                {unit.id.c_str(),
                 unit.station.c_str(),
                 sequenceText.c_str(),
                 kind.c_str(),
                 unit.nodeAddress.c_str(),
                 number ? number->c_str() : nullptr,
                 unit.foundNodeAddress.c_str(),
                 unit.firmwareVersion.c_str(),
                 unit.profileName.c_str(),
                 unit.profileHash.c_str(),
                 written.c_str(),
                 read.c_str(),
                 verdict.c_str(),
                 unit.reason.c_str(),
                 unit.unitListHash.c_str(),
                 listRow.c_str(),
                 timeMs.c_str(),
                 offset.c_str(),
                 conflict,
                 unit.port.c_str()});
  };
  PgResult result = insert("false");
  SendOutcome stored = SendOutcome::Stored;
  if (!Ok(result) && SqlState(result.get()) == "23505") {
    const char* constraint = PQresultErrorField(result.get(), PG_DIAG_CONSTRAINT_NAME);
    if (constraint && std::string_view(constraint) == kPassedAddressIndex) {
      result = insert("true");
      stored = SendOutcome::AddressConflict;
    }
  }
  if (!Ok(result)) {
    // A data exception or a broken constraint is the unit's own, and sending it again gives
    // the same answer; anything else (the server away, a right missing) may pass later.
    const std::string_view state = SqlState(result.get());
    const bool refused = state.starts_with("22") || state.starts_with("23");
    return Failed(refused ? kServerRefusedUnitText : kServerSendFailedText, conn_, result.get());
  }
  if (std::string_view(PQcmdTuples(result.get())) == "0") return SendOutcome::AlreadyThere;
  return stored;
}

Result<std::vector<UnitRecord>, ResultsFailure> PgResultsStore::Query(std::int64_t fromMs,
                                                                      std::int64_t toMs) {
  std::vector<UnitRecord> units;
  ResultsStatus streamed = Stream(fromMs, toMs, "", [&](const UnitRecord& unit) {
    units.push_back(unit);
    return true;
  });
  if (!streamed.ok()) return std::move(streamed).error();
  return units;
}

ResultsStatus PgResultsStore::Stream(std::int64_t fromMs, std::int64_t toMs,
                                     const std::string& station,
                                     const std::function<bool(const UnitRecord&)>& row) {
  if (!conn_) return ResultsFailure{{kResultsNotOpenText}, "the server is not connected"};
  const std::string from = std::to_string(fromMs);
  const std::string to = std::to_string(toMs);
  const char* params[] = {from.c_str(), to.c_str(), station.c_str()};
  if (!PQsendQueryParams(conn_, kSelectUnits, 3, nullptr, params, nullptr, nullptr, 0) ||
      !PQsetSingleRowMode(conn_)) {
    return Failed(kServerQueryFailedText, conn_);
  }
  // Every result is read to the end, even after a failure or a stop, so that the connection is
  // ready for the next command.
  std::optional<ResultsFailure> failure;
  bool wanted = true;
  while (PGresult* raw = PQgetResult(conn_)) {
    const PgResult result(raw, PQclear);
    const ExecStatusType status = PQresultStatus(raw);
    if (status == PGRES_SINGLE_TUPLE) {
      if (!wanted || failure) continue;
      auto unit = ReadUnit(raw, 0);
      if (!unit.ok()) {
        failure = std::move(unit).error();
      } else {
        wanted = row(unit.value());
      }
    } else if (status != PGRES_TUPLES_OK && !failure) {
      failure = Failed(kServerQueryFailedText, conn_, raw);
    }
  }
  if (failure) return *failure;
  return {};
}

Result<std::optional<std::int64_t>, ResultsFailure> PgResultsStore::HighestPassedAddress(
    TerminalKind kind) {
  if (!conn_) return ResultsFailure{{kResultsNotOpenText}, "the server is not connected"};
  const std::string name(KindName(kind));
  const PgResult r = Exec(conn_,
                          "SELECT max(node_number) FROM results WHERE kind = $1 AND"
                          " verdict = 'pass' AND NOT address_conflict AND node_number IS NOT NULL",
                          {name.c_str()});
  if (!Ok(r)) return Failed(kServerQueryFailedText, conn_, r.get());
  if (PQgetisnull(r.get(), 0, 0)) return std::optional<std::int64_t>();
  return std::optional<std::int64_t>(Number(r.get(), 0, 0));
}

Result<bool, ResultsFailure> PgResultsStore::AddressPassed(TerminalKind kind,
                                                           std::int64_t address) {
  if (!conn_) return ResultsFailure{{kResultsNotOpenText}, "the server is not connected"};
  const std::string name(KindName(kind));
  const std::string number = std::to_string(address);
  const PgResult r =
      Exec(conn_,
           "SELECT EXISTS (SELECT 1 FROM results WHERE kind = $1 AND"
           " verdict = 'pass' AND NOT address_conflict AND node_number = $2::bigint)",
           {name.c_str(), number.c_str()});
  if (!Ok(r)) return Failed(kServerQueryFailedText, conn_, r.get());
  return Cell(r.get(), 0, 0) == "t";
}

Result<std::int64_t, ResultsFailure> PgResultsStore::LastListRow(const std::string& listHash) {
  if (!conn_) return ResultsFailure{{kResultsNotOpenText}, "the server is not connected"};
  const PgResult r =
      Exec(conn_, "SELECT COALESCE(max(unit_list_row), 0) FROM results WHERE unit_list_hash = $1",
           {listHash.c_str()});
  if (!Ok(r)) return Failed(kServerQueryFailedText, conn_, r.get());
  return Number(r.get(), 0, 0);
}

Result<std::int32_t, ResultsFailure> PgResultsStore::ReserveAddress(TerminalKind kind,
                                                                    const std::string& station,
                                                                    std::int32_t atLeast) {
  if (!conn_) return ResultsFailure{{kResultsNotOpenText}, "the server is not connected"};
  const std::string name(KindName(kind));
  const std::string floor = std::to_string(atLeast);
  const auto failed = [&](const PgResult& r) {
    ResultsFailure failure = Failed(kServerReserveFailedText, conn_, r.get());
    Exec(conn_, "ROLLBACK");
    return failure;
  };
  for (int attempt = 0; attempt < kReserveTries; ++attempt) {
    if (PgResult r = Exec(conn_, "BEGIN"); !Ok(r)) return failed(r);
    if (PgResult r = Exec(conn_, kReserveLock, {name.c_str()}); !Ok(r)) return failed(r);
    const PgResult r = Exec(conn_, kReserve, {name.c_str(), station.c_str(), floor.c_str()});
    if (!Ok(r)) return failed(r);
    if (PgResult c = Exec(conn_, "COMMIT"); !Ok(c)) return failed(c);
    if (PQntuples(r.get()) == 0) continue;
    const std::int64_t number = Number(r.get(), 0, 0);
    // A node address is 32 bits; past the last one there is nothing to give.
    if (number > INT32_MAX) {
      return ResultsFailure{{kServerReserveFailedText},
                            "no node address is left above " + std::to_string(number - 1)};
    }
    return static_cast<std::int32_t>(number);
  }
  return ResultsFailure{{kServerReserveFailedText}, "other stations kept taking the address"};
}

bool PgResultsStore::Connected() const {
  return conn_ && PQstatus(conn_) == CONNECTION_OK;
}

void PgResultsStore::Close() {
  if (!conn_) return;
  PQfinish(conn_);
  conn_ = nullptr;
}

ResultsStatus InitServerSchema(const std::string& connection) {
  Connection connected = Connect(connection);
  if (connected.failure) return *connected.failure;
  const std::unique_ptr<PGconn, decltype(&PQfinish)> conn(connected.conn, PQfinish);
  PGconn* c = conn.get();
  const auto failed = [&](const PgResult& r) {
    ResultsFailure failure = Failed(kServerInitFailedText, c, r.get());
    Exec(c, "ROLLBACK");
    return failure;
  };
  if (PgResult r = Exec(c, "BEGIN"); !Ok(r)) return failed(r);
  if (PgResult r = Exec(c, kSchemaLock); !Ok(r)) return failed(r);
  const PgResult exists = Exec(c, "SELECT to_regclass('results_schema') IS NOT NULL");
  if (!Ok(exists)) return failed(exists);
  int found = 0;
  if (Cell(exists.get(), 0, 0) == "t") {
    const PgResult version = Exec(c, "SELECT COALESCE(max(version), 0) FROM results_schema");
    if (!Ok(version)) return failed(version);
    found = static_cast<int>(Number(version.get(), 0, 0));
  }
  if (found > kServerSchemaVersion) {
    Exec(c, "ROLLBACK");
    return NewerSchema(found);
  }
  std::vector<std::span<const char* const>> steps;
  if (found == 0) steps.push_back(kCreateSchemaV1);
  if (found <= 1) steps.push_back(kFromVersion1);
  for (std::span<const char* const> step : steps) {
    for (const char* sql : step) {
      if (PgResult r = Exec(c, sql); !Ok(r)) return failed(r);
    }
  }
  if (PgResult r = Exec(c, "COMMIT"); !Ok(r)) return failed(r);
  return {};
}

}  // namespace tarnwick
