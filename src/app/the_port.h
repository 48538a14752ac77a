#pragma once
// The program's one serial port. It exists, closed, before any window and is closed at exit.
#include "app/receive_doorbell.h"
#include "link/qz_serial.h"

namespace tarnwick {

QZSerial& ThePort();
// Rung by the port's receive thread when a byte arrives while the tick dozes.
ReceiveDoorbell& ThePortDoorbell();

}  // namespace tarnwick
