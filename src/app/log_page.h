#pragma once
// The log page (page 0): the tool's running record, one coloured line per event. Lines are
// only ever added at the very end and nothing is removed. Its context menu adds "保存日志":
// what the page shows, saved to a text file.
#include <QTextCursor>
#include <QWidget>
#include <cstdint>

#include "decode/effects.h"

class QMenu;
class QTextEdit;

namespace tarnwick {

class LogPage : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kEditId = 1004;

  explicit LogPage(QWidget* parent = nullptr);

  void Append(tarnwick::LogSeverity severity, const QString& text);

  QTextEdit* Edit() const { return edit_; }

  // The edit's own context menu with "保存日志" added; the caller owns it.
  QMenu* MakeContextMenu();
  // Writes what the page shows to `path`, UTF-8, one line each; the existing file stays as it
  // was unless the whole text made it. Empty when saved, else why not.
  QString SaveTo(const QString& path) const;
  // "保存日志": asks for the file, saves, and says in a message box what went wrong.
  void AskAndSave();

 signals:
  // Every line appended, as written (the journal takes it).
  void lineAppended(tarnwick::LogSeverity severity, const QString& text);

 private:
  void EndBurstLater();

  QTextEdit* edit_;
  // Lines written in one go (one event-loop turn) share an edit block: the document is laid
  // out once for the burst instead of once per line.
  QTextCursor burst_;
  bool burstOpen_ = false;
};

}  // namespace tarnwick
