#include "base/file_size_signal.h"

namespace tarnwick {

// Windows has no file-size signal: a write past a limit fails with an error code instead.
void IgnoreFileSizeSignal() {}

}  // namespace tarnwick
