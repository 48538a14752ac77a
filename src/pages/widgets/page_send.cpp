#include "pages/widgets/page_send.h"

#include "app/the_port.h"
#include "link/frame.h"

namespace tarnwick {

void SendIfOpen(std::uint8_t type, std::uint8_t code,
                std::optional<std::span<const std::uint8_t>> payload) {
  QZSerial& port = ThePort();
  if (!port.IsOpen()) return;
  // A write the port could not finish is not reported: the missing reply leaves "...." in the
  // status pane, which tells the user as much.
  (void)SendFrame(port, type, code, payload);
}

}  // namespace tarnwick
