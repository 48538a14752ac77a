#pragma once
// Shows how far a transfer has got: a bar redrawn in place on a terminal, a plain line per
// step of at least a tenth otherwise (a log file or a pipe), nothing with --json.
#include <cstdio>

namespace tarnwick::cli {

class ProgressView {
 public:
  ProgressView(bool json, std::FILE* out = stdout);
  void Show(int position, int maximum);
  // Ends the bar's line.
  void Finish();

 private:
  std::FILE* out_;
  bool enabled_;
  bool terminal_;
  int shownTenth_ = -1;
  int shownPosition_ = -1;
};

}  // namespace tarnwick::cli
