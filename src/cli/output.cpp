#include "output.h"

namespace tarnwick::cli {

void Output::Result(const nlohmann::json& object, const std::string& text) {
  if (json_) {
    std::fprintf(out_, "%s\n",
                 object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  } else {
    std::fprintf(out_, "%s\n", text.c_str());
  }
  std::fflush(out_);
}

void Output::Note(const std::string& text) {
  if (json_) return;
  std::fprintf(out_, "%s\n", text.c_str());
  std::fflush(out_);
}

void Output::Warn(const std::string& text) {
  std::fprintf(err_, "%s\n", text.c_str());
  std::fflush(err_);
}

ExitCode Output::Fail(ExitCode code, const std::string& message, nlohmann::json details) {
  std::fprintf(err_, "%s\n", message.c_str());
  std::fflush(err_);
  if (json_) {
    nlohmann::json object = details.is_object() ? std::move(details) : nlohmann::json::object();
    object["ok"] = false;
    object["exit"] = ToInt(code);
    object["error"] = message;
    Result(object, {});
  }
  return code;
}

}  // namespace tarnwick::cli
