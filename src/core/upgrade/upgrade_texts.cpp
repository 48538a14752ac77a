#include "upgrade/upgrade_texts.h"

#include <array>
#include <charconv>

namespace tarnwick {

namespace {

std::string Decimal(std::uint64_t value) {
  std::array<char, 24> digits{};
  auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  return std::string(digits.data(), end);
}

}  // namespace

std::string OpenFailedText(std::string_view path, std::string_view reason) {
  std::string text = "打开文件失败: ";
  text.append(path).append("\n").append(reason);
  return text;
}

std::string ReadFailedText(std::string_view path, std::string_view reason) {
  std::string text = "读取文件失败: ";
  text.append(path).append("\n").append(reason);
  return text;
}

std::string ImageChangedText(std::string_view path, std::uint64_t sizeAtStart) {
  std::string text = "读取文件失败: ";
  text.append(path)
      .append("\n文件在升级过程中被改动(开始时为 ")
      .append(Decimal(sizeAtStart))
      .append(" 字节), 升级已停止");
  return text;
}

std::string SizeLabelText(std::uint64_t size) {
  std::string fraction = Decimal(size % 1000);
  fraction.insert(0, 3 - fraction.size(), '0');
  return Decimal(size / 1000) + "." + fraction + " kb";
}

std::string FileNameOf(std::string_view path) {
#ifdef _WIN32
  const auto slash = path.find_last_of("/\\");
#else
  const auto slash = path.find_last_of('/');
#endif
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace tarnwick
