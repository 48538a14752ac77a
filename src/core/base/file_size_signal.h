#pragma once
// Under a file-size limit the system kills a program that writes past it (SIGXFSZ); ignored,
// the write fails instead, and a save ends in a message like a full disk, its temporary file
// removed and the old file kept. Each program calls this once at start.
namespace tarnwick {

void IgnoreFileSizeSignal();

}  // namespace tarnwick
