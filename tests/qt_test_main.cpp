// The main of a folder's Qt Test program: runs the class named by the first argument and hands
// the remaining arguments to Qt Test. An unknown name fails, so a class CTest expects but the
// program lacks never passes unseen.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "qt_test_registry.h"

namespace tarnwick::testing {
namespace {

// Filled by the registrations before main runs; built on first use, since the order in which
// the files' statics start is not defined.
std::map<std::string, QtTestMain>& Table() {
  static std::map<std::string, QtTestMain> table;
  return table;
}

void PrintClasses(std::FILE* out) {
  for (const auto& [name, run] : Table()) std::fprintf(out, "%s\n", name.c_str());
}

}  // namespace

bool RegisterQtTest(const char* name, QtTestMain main) {
  if (!Table().emplace(name, main).second) {
    std::fprintf(stderr, "test class %s is registered twice\n", name);
    std::abort();
  }
  return true;
}

}  // namespace tarnwick::testing

int main(int argc, char** argv) {
  using tarnwick::testing::Table;
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: %s TestClass [Qt Test arguments]\ntest classes:\n", argv[0]);
    tarnwick::testing::PrintClasses(stderr);
    return 2;
  }
  const auto found = Table().find(argv[1]);
  if (found == Table().end()) {
    std::fprintf(stderr, "%s: no test class %s here; test classes:\n", argv[0], argv[1]);
    tarnwick::testing::PrintClasses(stderr);
    return 2;
  }
  // Qt Test sees the program's name first and then its own arguments.
  argv[1] = argv[0];
  return found->second(argc - 1, argv + 1);
}
