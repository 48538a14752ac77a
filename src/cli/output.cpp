/*
 * Writes results, notes, warnings and failures as text or one-line JSON, flushing after each so a
 * reader on a pipe sees it at once. Fail() prints its text to err_ first, then goes through
 * Result() for the JSON object.
 */
#include "output.h"

namespace tarnwick::cli {

std::string Output::Tagged(const std::string& text) const {
  if (port_.empty()) return text + "\n";
  const std::string tag = port_ + ": ";
  std::string tagged = tag;
  // With port COM5, two lines "a" and "b" come out as "COM5: a" and "COM5: b".
  for (const char c : text) {
    tagged += c;
    if (c == '\n') tagged += tag;
  }
  tagged += '\n';
  return tagged;
}

void Output::Result(const nlohmann::json& object, const std::string& text) {
  if (json_) {
    const nlohmann::json* shown = &object;
    nlohmann::json withPort;
    // An object that already names a port keeps its own value.
    if (!port_.empty() && object.is_object() && !object.contains("port")) {
      withPort = object;
      withPort["port"] = port_;
      shown = &withPort;
    }
    // Invalid UTF-8 in a string is replaced; the default handler would throw.
    std::fprintf(out_, "%s\n",
                 shown->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  } else {
    std::fputs(Tagged(text).c_str(), out_);
  }
  std::fflush(out_);
}

void Output::Note(const std::string& text) {
  if (json_) return;
  std::fputs(Tagged(text).c_str(), out_);
  std::fflush(out_);
}

void Output::Warn(const std::string& text) {
  std::fputs(Tagged(text).c_str(), err_);
  std::fflush(err_);
}

ExitCode Output::Fail(ExitCode code, const std::string& message, nlohmann::json details) {
  std::fputs(Tagged(message).c_str(), err_);
  std::fflush(err_);
  if (json_) {
    nlohmann::json object = details.is_object() ? std::move(details) : nlohmann::json::object();
    // Set after the details are taken over, so these three keys win over details of the same name.
    object["ok"] = false;
    object["exit"] = ToInt(code);
    object["error"] = message;
    Result(object, {});
  }
  return code;
}

}  // namespace tarnwick::cli
