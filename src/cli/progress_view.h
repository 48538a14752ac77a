#pragma once
// Shows how far a transfer has got: a bar redrawn in place on a terminal, a plain line per
// step of at least a tenth otherwise (a log file or a pipe), nothing with --json. One of
// several ports shows plain lines that start with its port, terminal or not: bars of several
// threads redrawn in place would overwrite each other.
#include <cstdio>
#include <string>

namespace tarnwick::cli {

class ProgressView {
 public:
  // `port`: the port of one of several; empty for the one port of a plain run.
  explicit ProgressView(bool json, std::string port = {}, std::FILE* out = stdout);
  void Show(int position, int maximum);
  // Ends the bar's line.
  void Finish();

 private:
  std::string port_;
  std::FILE* out_;
  bool enabled_;
  bool terminal_;
  int shownTenth_ = -1;
  int shownPosition_ = -1;
};

}  // namespace tarnwick::cli
