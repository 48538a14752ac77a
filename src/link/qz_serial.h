#pragma once
// The program's one port object: a serial line whose received bytes feed the framing.
#include "link/framing.h"
#include "link/serial_port.h"

namespace tarnwick {

class QZSerial : public CXSerial {
 public:
  ~QZSerial() override { Close(); }
  ReceiveFraming& Framing() { return framing_; }

 protected:
  void OnReceive(std::uint8_t byte) override { framing_.OnByte(byte); }

 private:
  ReceiveFraming framing_;
};

}  // namespace tarnwick
