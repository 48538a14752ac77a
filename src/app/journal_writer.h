#pragma once
// The journal on the window's side: lines are taken at once and written together a moment
// later (one disk write per 50 ms at most), so logging never holds up the window. A failure
// is announced once per outage through `failed`; the tool goes on either way.
#include <QObject>
#include <QString>
#include <memory>

#include "journal/journal.h"

class QTimer;

namespace tarnwick {

class JournalWriter : public QObject {
  Q_OBJECT
 public:
  static constexpr int kFlushMs = 50;

  explicit JournalWriter(JournalSettings settings, Journal::Clock clock = LocalNow,
                         QObject* parent = nullptr);
  ~JournalWriter() override;

  // Sources as the journal's lines show them.
  static constexpr const char* kLog = "日志";
  static constexpr const char* kTraffic = "通信";
  static constexpr const char* kRecord = "记录";

  void Write(const char* source, const QString& text);
  // Writes what waits now (the timer does it; tests and shutdown call it).
  void Flush();

  [[nodiscard]] const Journal& TheJournal() const { return *journal_; }

 signals:
  // ">日志文件无法打开:<path>(<reason>)", once per outage: as shown, and its Chinese.
  void failed(const QString& text, const QString& source);

 private:
  std::unique_ptr<Journal> journal_;
  QTimer* timer_;
};

}  // namespace tarnwick
