#pragma once
// The comN override link that makes the tool find the simulator's line as COMn.
#include <string>

namespace tarnwick::sim {

class ComLink {
 public:
  ComLink() = default;
  ~ComLink() { Remove(); }
  ComLink(const ComLink&) = delete;
  ComLink& operator=(const ComLink&) = delete;

  // Creates the ports folder if need be and points comN at `target`, replacing an earlier
  // link of that name. Empty on success, else why not.
  [[nodiscard]] std::string Install(int n, const std::string& target);
  // Removes the link, unless something else has been put in its place meanwhile.
  void Remove();
  [[nodiscard]] const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::string target_;
};

}  // namespace tarnwick::sim
