#include "permission_advice.h"

#include <grp.h>
#include <sys/stat.h>

namespace tarnwick::cli {

// The group that owns the device node, so the user knows which group to join.
std::string PermissionAdvice(const std::string& device) {
  std::string group = "dialout";
  struct stat st {};
  if (::stat(device.c_str(), &st) == 0) {
    if (const struct group* g = ::getgrgid(st.st_gid); g && g->gr_name) group = g->gr_name;
  }
  return "。请将当前用户加入" + group + "用户组后重新登录再试";
}

}  // namespace tarnwick::cli
