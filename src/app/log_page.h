#pragma once
// The log page (page 0): the tool's running record, one coloured line per event. Lines are
// only ever added at the very end and nothing is removed. Its context menu adds "保存日志":
// what the page shows, saved to a text file.
#include <QStringList>
#include <QTextCursor>
#include <QWidget>
#include <cstdint>

#include "decode/effects.h"
#include "widgets/log_text.h"

class QMenu;
class QTextEdit;

namespace tarnwick {

class LogPage : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kEditId = 1004;

  explicit LogPage(QWidget* parent = nullptr);

  // Shows `text.shown`; `text.source` goes out with lineAppended.
  void Append(tarnwick::LogSeverity severity, const tarnwick::LogText& text);
  // A line that reads the same in every language.
  void Append(tarnwick::LogSeverity severity, const QString& text) {
    Append(severity, LogText::Same(text));
  }

  // The source texts of the lines appended before the first call, for a journal that starts
  // after them; from then on lines are only signalled.
  QStringList TakeEarlySources();

  QTextEdit* Edit() const { return edit_; }

  // The edit's own context menu with "保存日志" added; the caller owns it.
  QMenu* MakeContextMenu();
  // Writes what the page shows to `path`, UTF-8, one line each; the existing file stays as it
  // was unless the whole text made it. Empty when saved, else why not.
  QString SaveTo(const QString& path) const;
  // "保存日志": asks for the file, saves, and says in a message box what went wrong.
  void AskAndSave();

 signals:
  // Every line appended: as shown, and in the tool's own Chinese (the journal takes that).
  void lineAppended(tarnwick::LogSeverity severity, const QString& text, const QString& source);

 private:
  void EndBurstLater();

  QTextEdit* edit_;
  // Lines written in one go (one event-loop turn) share an edit block: the document is laid
  // out once for the burst instead of once per line.
  QTextCursor burst_;
  bool burstOpen_ = false;
  QStringList earlySources_;
  bool earlyTaken_ = false;
};

}  // namespace tarnwick
