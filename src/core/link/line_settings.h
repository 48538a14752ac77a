#pragma once
// The raw termios a serial port applies, kept apart from the port so that only the code that
// talks to termios (the port, the simulator's device mode, tests) sees <termios.h>.
#include <termios.h>

#include "link/serial_port.h"

namespace tarnwick {

// Pure: fills `t` for a speed and a parity. False for a speed that is not one of kSpeeds or a
// parity outside the enum.
[[nodiscard]] bool MakeLineSettings(termios& t, int speed, Parity parity);

}  // namespace tarnwick
