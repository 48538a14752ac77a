#pragma once
// Where results go: readable lines by default, one JSON object per result (one a line) with
// --json. Errors go to standard error as text, and also as a JSON object with --json, so a
// script reading standard output always learns why a command stopped.
//
// In a run over several ports each port has its own Output, tagged with the port: every text
// line starts with it and every JSON object carries it as "port". Each line is written by one
// call, so the ports' lines never mix inside a line.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "exit_code.h"

namespace tarnwick::cli {

class Output {
 public:
  explicit Output(bool json, std::FILE* out = stdout, std::FILE* err = stderr)
      : json_(json), out_(out), err_(err) {}
  // `port` tags every line; empty for the one port of a plain run.
  Output(bool json, std::string port) : json_(json), out_(stdout), err_(stderr), port_(port) {}

  [[nodiscard]] bool Json() const { return json_; }
  // The port the lines are tagged with; empty for none.
  [[nodiscard]] const std::string& Port() const { return port_; }

  // One result: `object` with --json, else `text` (a line break is added).
  void Result(const nlohmann::json& object, const std::string& text);
  // A line for a person only (progress, what is going on); left out with --json.
  void Note(const std::string& text);
  // Something the user should know that does not stop the command: on standard error always,
  // so that --json keeps standard output to results (which may carry it too).
  void Warn(const std::string& text);
  // Prints why the command stops and returns its exit code.
  ExitCode Fail(ExitCode code, const std::string& message, nlohmann::json details = {});

 private:
  // `text` with the port before each of its lines, and a line break at the end.
  [[nodiscard]] std::string Tagged(const std::string& text) const;

  bool json_;
  std::FILE* out_;
  std::FILE* err_;
  std::string port_;
};

}  // namespace tarnwick::cli
