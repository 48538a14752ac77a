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

std::string EmptyImageText(std::string_view path) {
  std::string text = "文件是空的(0 字节)，不能用于升级: ";
  return text.append(path);
}

std::string OversizeImageText(std::string_view path, std::uint64_t size) {
  std::string text = "文件太大(" + Decimal(size) + " 字节)，升级文件最大 16 MB: ";
  return text.append(path);
}

std::string WhereText(int block, bool endPacketOut) {
  return endPacketOut ? std::string("结束包")
                      : "第" + Decimal(static_cast<std::uint64_t>(block)) + "块";
}

std::string NotConfirmedText(std::optional<std::uint8_t> result) {
  std::string text = "终端没有确认新程序";
  if (result) {
    constexpr char kHex[] = "0123456789ABCDEF";
    text.append("(结果字节为 0x").append(1, kHex[*result >> 4]).append(1, kHex[*result & 0xF]);
    text.append(")");
  } else {
    text.append("(回复中没有结果字节)");
  }
  return text.append(
      "。\n请重启终端并查看其版本号；若仍是旧版本，让终端重新进入升级模式后再升级。");
}

std::string NoReplyText(std::string_view where, std::chrono::milliseconds limit) {
  std::string text(where);
  const auto seconds = static_cast<std::uint64_t>((limit.count() + 999) / 1000);
  return text.append("发出后 ")
      .append(Decimal(seconds))
      .append(" 秒内没有回复，升级已停止。\n请让终端重新进入升级模式，再按\"APP升级\"从头开始。");
}

std::string PortLostText(std::string_view where, int confirmed, std::uint64_t total) {
  std::string text = "串口已断开，升级在";
  return text.append(where)
      .append("中止(终端已确认 ")
      .append(Decimal(static_cast<std::uint64_t>(confirmed)))
      .append(" 块，共 ")
      .append(Decimal(total))
      .append(" 块)。\n请重新打开串口，让终端重新进入升级模式，再按\"APP升级\"从头开始。");
}

std::string FreshModeNeededText(std::string_view where) {
  std::string text = "上次升级在";
  return text.append(where).append(
      "中断，终端可能还停在升级中途，不会接受从第1块重新开始的升级。\n"
      "请先让终端重新进入升级模式(烟感页\"NB FOTA\")，再按\"APP升级\"。");
}

std::string LogLineOf(std::string_view text) {
  return ">" + std::string(text.substr(0, text.find('\n')));
}

std::string EarlyVerdictLogText(std::string_view verdict) {
  std::string text = ">升级: 结束包发出前收到";
  return text.append(verdict).append("，已忽略");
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
