#pragma once
// COMn <-> device nodes. A symlink "comN" in the ports folder ($TARNWICK_PORTS_DIR, else
// ports/ in the program's folder, ~/.config/tarnwick/ports) overrides; otherwise a fixed table
// keeps every COM number stable: ttyS0..31 = COM1..32, ttyUSB0..31 = COM33..64, ttyACM0..31 =
// COM65..96. COM100..255 are the numbers USB adapters were given (ports/com_numbers.h).
#include <string>

namespace tarnwick {

inline constexpr int kMaxComNumber = 255;

// The port's name as the user knows it: "COM5".
inline std::string ComName(int n) {
  return "COM" + std::to_string(n);
}

std::string PortsFolder();
// The device path COMn stands for; empty when n has no mapping.
std::string ComDevicePath(int n);
// Where the path finally leads (the symlink target resolved), for showing the user.
std::string ComDeviceTarget(int n);

}  // namespace tarnwick
