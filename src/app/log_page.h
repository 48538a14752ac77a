#pragma once
// The log page (page 0): the tool's running record, one coloured line per event. Lines are
// only ever added at the very end and nothing is removed.
#include <QTextCursor>
#include <QWidget>
#include <cstdint>

#include "decode/effects.h"

class QTextEdit;

namespace tarnwick {

class LogPage : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kEditId = 1004;

  explicit LogPage(QWidget* parent = nullptr);

  void Append(tarnwick::LogSeverity severity, const QString& text);

  QTextEdit* Edit() const { return edit_; }

 private:
  void EndBurstLater();

  QTextEdit* edit_;
  // Lines written in one go (one event-loop turn) share an edit block: the document is laid
  // out once for the burst instead of once per line.
  QTextCursor burst_;
  bool burstOpen_ = false;
};

}  // namespace tarnwick
