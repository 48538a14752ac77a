#include "results/station_name.h"

#include "wide_text.h"

namespace tarnwick {

// The name the network knows the machine by, as hostname prints it.
std::string StationName() {
  wchar_t name[256] = {};
  DWORD size = 256;
  if (!::GetComputerNameExW(ComputerNameDnsHostname, name, &size)) return {};
  return win32::Utf8(std::wstring(name, size));
}

}  // namespace tarnwick
