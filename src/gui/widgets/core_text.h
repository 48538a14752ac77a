#pragma once
// A text made by the core, in the interface language (the core itself never translates).
#include <QCoreApplication>
#include <string>

namespace tarnwick {

inline QString CoreText(const std::string& text) {
  return QCoreApplication::translate("core", text.c_str());
}

}  // namespace tarnwick
