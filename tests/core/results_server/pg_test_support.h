#pragma once
// The test run's own PostgreSQL server (pg_server.sh, started by the CTest fixture) and a
// scratch database on it per test, so that tests running side by side never meet.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "results_server/pg_results_store.h"

namespace tarnwick::test {

inline std::string ReadLine(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The server's folder; the reason to skip when it has no server, or empty.
struct PgServer {
  std::filesystem::path dir = TARNWICK_PG_DIR;
  std::string SkipReason() const { return ReadLine(dir / "skip"); }
  // The owner's connection string, without a database.
  std::string Owner() const { return ReadLine(dir / "conninfo"); }
};

// A connection of the test's own, for what a station never does (grants, planting a newer
// schema, cutting connections).
class AdminConnection {
 public:
  explicit AdminConnection(const std::string& connection)
      : conn_(PQconnectdb(connection.c_str()), PQfinish) {
    if (PQstatus(conn_.get()) != CONNECTION_OK) {
      ADD_FAILURE() << "admin connection: " << PQerrorMessage(conn_.get());
    }
  }
  // The first value of the first row ("" when none); a failure fails the test.
  std::string Value(const std::string& sql) {
    std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(conn_.get(), sql.c_str()), PQclear);
    const ExecStatusType status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      ADD_FAILURE() << sql << ": " << PQresultErrorMessage(r.get());
      return "";
    }
    if (status != PGRES_TUPLES_OK || PQntuples(r.get()) == 0) return "";
    return PQgetvalue(r.get(), 0, 0);
  }

 private:
  std::unique_ptr<PGconn, decltype(&PQfinish)> conn_;
};

// A database of the test's own on the server, dropped at the end.
class ScratchDatabase {
 public:
  ScratchDatabase() {
    std::random_device random;
    name_ = "t_" + std::to_string(::getpid()) + "_" + std::to_string(random() % 1000000);
    AdminConnection(server_.Owner()).Value("CREATE DATABASE " + name_);
  }
  ~ScratchDatabase() {
    AdminConnection(server_.Owner()).Value("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  }
  ScratchDatabase(const ScratchDatabase&) = delete;
  ScratchDatabase& operator=(const ScratchDatabase&) = delete;

  const std::string& Name() const { return name_; }
  // The owner's connection to it.
  std::string Owner() const { return server_.Owner() + " dbname=" + name_; }
  // A station's: the role with only what the README grants it.
  std::string Station() const { return Owner() + " user=station"; }
  void GrantStation() {
    AdminConnection admin(Owner());
    admin.Value("GRANT INSERT, SELECT ON results TO station");
    admin.Value("GRANT SELECT ON results_schema TO station");
    admin.Value("GRANT INSERT, SELECT ON address_reservations TO station");
  }
  // The server away and back: no new connections, and those there ended.
  void Cut() {
    AdminConnection admin(server_.Owner());
    admin.Value("ALTER DATABASE " + name_ + " ALLOW_CONNECTIONS false");
    admin.Value("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = '" +
                name_ + "'");
  }
  void Restore() {
    AdminConnection(server_.Owner()).Value("ALTER DATABASE " + name_ + " ALLOW_CONNECTIONS true");
  }

 private:
  PgServer server_;
  std::string name_;
};

// Skips the test when the machine has no PostgreSQL server; points libpq at the fixture's
// password file.
class PgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const PgServer server;
    if (const std::string why = server.SkipReason(); !why.empty()) GTEST_SKIP() << why;
    ASSERT_FALSE(server.Owner().empty())
        << "the fixture did not start the server; see " << server.dir << "/server/server.log";
    ::setenv("PGPASSFILE", (server.dir / "pgpass").c_str(), 1);
    database_ = std::make_unique<ScratchDatabase>();
  }
  ScratchDatabase& Db() { return *database_; }
  // The schema, as the owner's admin command makes it.
  void InitSchema() {
    const ResultsStatus done = InitServerSchema(Db().Owner());
    ASSERT_TRUE(done.ok()) << done.error().reason;
  }
  std::string Count(const std::string& where = "true") {
    return AdminConnection(Db().Owner()).Value("SELECT count(*) FROM results WHERE " + where);
  }

  std::unique_ptr<ScratchDatabase> database_;
};

}  // namespace tarnwick::test
