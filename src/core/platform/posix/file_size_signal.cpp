/*
 * With SIGXFSZ ignored, a write past the file size limit fails with EFBIG instead of ending the
 * process.
 */
#include "base/file_size_signal.h"

#include <signal.h>

namespace tarnwick {

void IgnoreFileSizeSignal() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  (void)::sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace tarnwick
