/*
 * Turns transfer positions into text on a FILE. Show passes over a position equal to the last one
 * it took; Finish closes a bar's line and clears that position.
 */
#include "progress_view.h"

#include <unistd.h>

#include <string>
#include <utility>

namespace tarnwick::cli {

ProgressView::ProgressView(bool json, std::string port, std::FILE* out)
    : port_(std::move(port)),
      out_(out),
      enabled_(!json),
      terminal_(port_.empty() && ::isatty(::fileno(out)) == 1) {}

void ProgressView::Show(int position, int maximum) {
  if (!enabled_ || maximum <= 0 || position == shownPosition_) return;
  shownPosition_ = position;
  const int percent = position * 100 / maximum;
  if (terminal_) {
    constexpr int kWidth = 40;
    const int filled = position * kWidth / maximum;
    std::fprintf(out_, "\r[%s%s] %3d%% %d/%d", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '.').c_str(), percent, position, maximum);
  } else {
    // With a maximum of 200, position 39 is 19% and stays silent after a line at 10%, while 40 is
    // 20% and prints. The last position prints whatever its tenth.
    if (percent / 10 == shownTenth_ && position != maximum) return;
    shownTenth_ = percent / 10;
    const std::string tag = port_.empty() ? std::string() : port_ + ": ";
    std::fprintf(out_, "%s进度 %d%% (%d/%d)\n", tag.c_str(), percent, position, maximum);
  }
  std::fflush(out_);
}

void ProgressView::Finish() {
  if (enabled_ && terminal_ && shownPosition_ >= 0) std::fprintf(out_, "\n");
  shownPosition_ = -1;
}

}  // namespace tarnwick::cli
