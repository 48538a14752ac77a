/*
 * Looks for a repeated key in one SAX pass, with a stack holding an entry for each object or array
 * still open. A callback that returns false ends the parse, which is how the first repeat stops
 * the walk. FirstRepeatedKey drops the parse's own result, since a repeat and a syntax error both
 * end it with false, and reads the finder instead.
 */
#include "profile/repeated_key.h"

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace tarnwick {
namespace {

using Json = nlohmann::json;

// Walks the text once and remembers the keys of each open object.
class RepeatedKeyFinder : public nlohmann::json_sax<Json> {
 public:
  std::optional<std::string> found;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override {
    open_.push_back({true, {}, {}});
    return true;
  }
  bool end_object() override {
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    // Arrays get an entry too, so that end_array pops its own and not the enclosing object's; Path
    // skips it.
    open_.push_back({false, {}, {}});
    return true;
  }
  bool end_array() override {
    open_.pop_back();
    return true;
  }
  bool key(string_t& name) override {
    Open& object = open_.back();
    // Set before the repeat test, because Path ends with this name.
    object.current = name;
    if (object.keys.insert(name).second) return true;
    found = Path();
    return false;  // one is enough: stop here
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  struct Open {
    bool object;
    std::set<std::string> keys;
    std::string current;
  };

  std::string Path() const {
    std::string path;
    for (const Open& open : open_) {
      if (!open.object) continue;
      if (!path.empty()) path += '.';
      path += open.current;
    }
    return path;
  }

  std::vector<Open> open_;
};

}  // namespace

std::optional<std::string> FirstRepeatedKey(std::string_view text) {
  RepeatedKeyFinder finder;
  (void)Json::sax_parse(text.begin(), text.end(), &finder);
  return finder.found;
}

}  // namespace tarnwick
