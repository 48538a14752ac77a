#pragma once
// A refused value's message (EncodeError::message) in the interface language: the core's words
// are looked up, the allowed range and the number of an address field stay as they are.
#include <QString>
#include <string>

namespace tarnwick {

QString RefusalText(const std::string& message);

}  // namespace tarnwick
