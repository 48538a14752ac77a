#include "app/the_port.h"

namespace tarnwick {
namespace {

// The port with the doorbell on its receive path.
class ShellPort final : public QZSerial {
 public:
  ~ShellPort() override { Close(); }
  ReceiveDoorbell& Doorbell() { return doorbell_; }

 protected:
  void OnReceive(std::uint8_t byte) override {
    QZSerial::OnReceive(byte);
    doorbell_.OnByte();
  }

 private:
  ReceiveDoorbell doorbell_;
};

ShellPort& Port() {
  static ShellPort port;
  return port;
}

}  // namespace

QZSerial& ThePort() {
  return Port();
}

ReceiveDoorbell& ThePortDoorbell() {
  return Port().Doorbell();
}

}  // namespace tarnwick
