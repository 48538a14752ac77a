#include "ports_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "ports/device_tree.h"
#include "ports/port_list.h"

namespace tarnwick::cli {
namespace {

// The same list as the window's settings page: read from the device tree, no device opened
// (opening a tty raises DTR, and that resets some boards).
ExitCode Ports(const Invocation& run) {
  Output out(run.options.json);
  const auto tree = MakeSystemDeviceTree();
  const PortListing listing = ListPorts(*tree, SystemPortPlaces());
  if (!listing.problem.empty()) out.Note(listing.problem);
  for (const PortInfo& port : listing.ports) {
    const std::string com = "COM" + std::to_string(port.number);
    nlohmann::json object{{"port", com}, {"device", port.device}, {"target", port.target}};
    if (port.usb) {
      object["vendor"] = port.usb->vendor;
      object["product"] = port.usb->product;
      object["serial"] = port.usb->serial;
      object["bus_path"] = port.usb->busPath;
    }
    std::string words = port.Description();
    std::replace(words.begin(), words.end(), '\n', ' ');
    out.Result(object, com + "  " + words);
  }
  if (listing.ports.empty()) out.Note("没有找到串口");
  return ExitCode::Ok;
}

}  // namespace

void AddPortsCommand(CLI::App& app, Invocation& run) {
  auto* sub = app.add_subcommand("ports", "列出串口及其设备(不打开任何设备)");
  AddCommonOptions(*sub, run.options, false);
  sub->callback([&run] { run.result = Ports(run); });
}

}  // namespace tarnwick::cli
