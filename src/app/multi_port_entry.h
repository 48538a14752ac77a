#pragma once
// "多口产线" in each sensor page's context menu: opens the several-ports station for the page's
// kind. The window and its station are made the first time and kept; the ports open with the
// line settings of the window's own port.
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <chrono>
#include <span>
#include <string>

#include "decode/effects.h"
#include "monitor/traffic_describer.h"
#include "widgets/log_text.h"

class QWidget;

namespace tarnwick {

class MultiPortWindow;
class PortStation;
class SensorPage;
class Session;

inline constexpr char kMultiPortActionText[] =
    QT_TRANSLATE_NOOP("tarnwick::MultiPortEntry", "多口产线");

class MultiPortEntry : public QObject {
  Q_OBJECT
 public:
  // `session` is the window's own (its line settings); `owner` parents the window.
  MultiPortEntry(Session& session, QWidget* owner);

  // Adds the menu entry to `page`'s context menu.
  void AddTo(SensorPage* page);
  // Shows the station for the page's kind.
  void Open(SensorPage* page);
  void SetReplyTimeout(std::chrono::milliseconds limit);
  // The shared results server's connection string ([Results] server); empty: none.
  void SetResultsServer(std::string connection);

  // Null until first opened.
  [[nodiscard]] MultiPortWindow* Window() const { return window_; }
  [[nodiscard]] PortStation* Station() const { return station_; }

 signals:
  void logLine(tarnwick::LogSeverity severity, const QString& text, const QString& source);
  void traffic(const QString& port, tarnwick::TrafficDirection direction,
               std::span<const std::uint8_t> bytes);
  void unitPassed();

 private:
  Session& session_;
  QWidget* owner_;
  MultiPortWindow* window_ = nullptr;
  PortStation* station_ = nullptr;
  std::chrono::milliseconds replyTimeout_{0};
  std::string server_;
};

}  // namespace tarnwick
