#pragma once
// The station's "导出结果": writes the results of a range to a workbook on a worker thread, from
// this station's file or from the shared server (every station's), with a progress dialog
// meanwhile. Rows go from the database into the workbook as they are read, so a long range
// neither freezes the window nor is held in memory.
#include <QObject>
#include <QString>
#include <QtGlobal>  // QT_TRANSLATE_NOOP
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

class QProgressDialog;
class QTimer;
class QWidget;

namespace tarnwick {

inline constexpr char kExportingResultsText[] =
    QT_TRANSLATE_NOOP("tarnwick::ResultsExporter", "正在导出产线结果...");

class ResultsExporter : public QObject {
  Q_OBJECT
 public:
  struct Job {
    QString target;           // the workbook
    std::int64_t fromMs = 0;  // fromMs <= time < toMs
    std::int64_t toMs = 0;
    std::string localPath;  // this station's file, read when `server` is empty
    std::string server;     // the shared server's connection string: every station's units
  };

  // `dialogParent` parents the progress dialog.
  ResultsExporter(QWidget* dialogParent, QObject* parent = nullptr);
  // Waits for a workbook being written: a half-written temporary file is never left behind.
  ~ResultsExporter() override;

  // False while another export runs (its progress dialog is brought to the front).
  bool Start(Job job);
  [[nodiscard]] bool Busy() const { return worker_.joinable(); }

 signals:
  // `units` written; on failure `text` is the cause in plain words and `detail` the reason.
  void finished(bool ok, qulonglong units, const QString& text, const QString& detail);

 private:
  void Finish(bool ok, qulonglong units, const QString& text, const QString& detail);

  QWidget* dialogParent_;
  std::thread worker_;
  std::atomic<std::size_t> written_{0};
  std::atomic<std::size_t> total_{0};
  QProgressDialog* progress_ = nullptr;
  QTimer* progressTimer_;
};

}  // namespace tarnwick
