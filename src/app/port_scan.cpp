/*
 * Builds the texts a user sees about serial ports and reads a COM number back out of an item text.
 * Failure messages are made as LogText, which carries the shown text and its source; the plain
 * QString versions call those and keep only the shown half.
 */
#include "port_scan.h"

#include <QCoreApplication>

#include "link/com_names.h"
#include "platform_hooks.h"

namespace tarnwick {
namespace {

LogText PortScanText(const char* text) {
  // The context must match the one in the QT_TRANSLATE_NOOP marks below, or the lookup finds no
  // translation.
  return LogText::Translated("tarnwick::PortScan", text);
}

}  // namespace

QString ComItemText(int n) {
  return QString("COM%1").arg(n);
}

QString PortToolTip(const PortInfo& port) {
  return QString::fromStdString(port.Description());
}

int PortNumberFromItem(std::string_view text) {
  // For "COM12" the M is at index 2 and the digits take value from 0 to 1 to 12. Reading stops at
  // the first non-digit, and an M with no digit after it gives 0.
  const auto m = text.find('M');
  if (m == std::string_view::npos) return 0;
  long long value = 0;
  for (std::size_t i = m + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Checked after each digit, so a long run of digits ends here before value can overflow.
    if (value > kMaxComNumber) return 0;  // no such COM name; never a wrapped number
  }
  return static_cast<int>(value);
}

LogText OpenFailureLog(SerialStatus status, int n, const QString& device, const QString& detail) {
  const QString com = ComItemText(n);
  switch (status) {
    case SerialStatus::Ok:
      return {};
    case SerialStatus::Missing:
      return PortScanText(
                 QT_TRANSLATE_NOOP("tarnwick::PortScan",
                                   ">串口%1不存在或已被拔出,请检查设备连接后点击\"刷新\"重试!"))
          .arg(com);
    case SerialStatus::Busy:
      return PortScanText(
                 QT_TRANSLATE_NOOP("tarnwick::PortScan",
                                   ">串口%1已被其他程序占用,请关闭占用该串口的程序后重试!"))
          .arg(com);
    case SerialStatus::PermissionDenied:
      // The group is looked up from the device itself, so the advice names the one that applies to
      // it.
      return PortScanText(QT_TRANSLATE_NOOP(
                              "tarnwick::PortScan",
                              ">没有权限打开串口%1(%2),请将当前用户加入%3用户组后重新登录再试!"))
          .arg(com, device, DeviceGroup(device));
    case SerialStatus::NotATty:
      return PortScanText(
                 QT_TRANSLATE_NOOP("tarnwick::PortScan", ">%1(%2)不是串口设备,请选择其他串口!"))
          .arg(com, device);
    case SerialStatus::BadSetting:
      return PortScanText(
                 QT_TRANSLATE_NOOP("tarnwick::PortScan",
                                   ">串口%1不支持所选的波特率或效验方式,请更改设置后重试!"))
          .arg(com);
    // These share the general message below, the only one that shows detail.
    case SerialStatus::Closed:
    case SerialStatus::QueueFull:
    case SerialStatus::Failed:
      break;
  }
  return detail.isEmpty()
             ? PortScanText(QT_TRANSLATE_NOOP("tarnwick::PortScan", ">串口%1打开失败!")).arg(com)
             : PortScanText(QT_TRANSLATE_NOOP("tarnwick::PortScan", ">串口%1打开失败:%2"))
                   .arg(com, detail);
}

LogText VanishedLog(int n) {
  return PortScanText(QT_TRANSLATE_NOOP("tarnwick::PortScan",
                                        ">串口%1已断开,停止发送数据,请检查设备连接后重新打开串口!"))
      .arg(ComItemText(n));
}

QString OpenFailureText(SerialStatus status, int n, const QString& device, const QString& detail) {
  return OpenFailureLog(status, n, device, detail).shown;
}

QString VanishedText(int n) {
  return VanishedLog(n).shown;
}

}  // namespace tarnwick
