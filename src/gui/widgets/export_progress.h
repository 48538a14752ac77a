#pragma once
// The progress of a workbook written on a worker thread: a dialog without a cancel button
// (stopping half way would only keep the old workbook), shown only when the work lasts (a short
// export would just flash it), moved on from counters the worker sets.
#include <QObject>
#include <QString>
#include <cstddef>
#include <functional>
#include <utility>

class QProgressDialog;
class QTimer;
class QWidget;

namespace tarnwick {

class ExportProgress : public QObject {
  Q_OBJECT
 public:
  // How far the worker got and how far it goes: read on this object's thread, so the counters
  // behind it must be safe to read while the worker writes them.
  using Reader = std::function<std::pair<std::size_t, std::size_t>()>;

  // `text` says what is being written; the dialog belongs to `parent`.
  ExportProgress(QString text, QWidget* parent);

  void Start(Reader read);
  // Another request while the work runs: the dialog comes to the front.
  void Raise();
  void Stop();

 private:
  QString text_;
  QWidget* parent_;
  Reader read_;
  QProgressDialog* dialog_ = nullptr;
  QTimer* timer_;
};

}  // namespace tarnwick
