// The build without libpq (the Windows cross-build): the shared server cannot be reached, and
// every call says so, so that a station set up for one goes on with its local file alone.
#include "results_server/pg_results_store.h"

#include "results_server/server_texts.h"

namespace tarnwick {
namespace {

constexpr char kNoClient[] = "this build has no results server client (libpq)";

ResultsFailure NoClient() {
  return {{kServerConnectFailedText}, kNoClient};
}

}  // namespace

PgResultsStore::~PgResultsStore() = default;

ResultsStatus PgResultsStore::Open(const std::string&) {
  return NoClient();
}

Result<std::int64_t, ResultsFailure> PgResultsStore::Record(const UnitRecord&) {
  return NoClient();
}

Result<SendOutcome, ResultsFailure> PgResultsStore::Send(const UnitRecord&, std::int64_t) {
  return NoClient();
}

Result<std::vector<UnitRecord>, ResultsFailure> PgResultsStore::Query(std::int64_t, std::int64_t) {
  return NoClient();
}

ResultsStatus PgResultsStore::Stream(std::int64_t, std::int64_t, const std::string&,
                                     const std::function<bool(const UnitRecord&)>&) {
  return NoClient();
}

Result<std::optional<std::int64_t>, ResultsFailure> PgResultsStore::HighestPassedAddress(
    TerminalKind) {
  return NoClient();
}

Result<bool, ResultsFailure> PgResultsStore::AddressPassed(TerminalKind, std::int64_t) {
  return NoClient();
}

Result<std::int64_t, ResultsFailure> PgResultsStore::LastListRow(const std::string&) {
  return NoClient();
}

Result<std::int32_t, ResultsFailure> PgResultsStore::ReserveAddress(TerminalKind,
                                                                    const std::string&,
                                                                    std::int32_t) {
  return NoClient();
}

bool PgResultsStore::Connected() const {
  return false;
}

void PgResultsStore::Close() {}

ResultsStatus InitServerSchema(const std::string&) {
  return NoClient();
}

}  // namespace tarnwick
