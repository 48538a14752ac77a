// The program's data folder and the results file in it, from the platform's data root.
#include "results/data_folder.h"

namespace tarnwick {

std::string DataFolder() {
  const std::string root = DataRoot();
  return root.empty() ? root : root + "/tarnwick";
}

std::string DefaultResultsPath() {
  const std::string folder = DataFolder();
  return folder.empty() ? folder : folder + "/results.sqlite";
}

}  // namespace tarnwick
