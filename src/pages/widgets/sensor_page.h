#pragma once
// Common base of the five sensor pages. A page names each control by its control id (the
// widget's objectName, e.g. "1011"), so decoded replies reach a control by number without the
// view knowing the page. A page that has a record list creates it with CreateRecordList().
#include <QWidget>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "decode/effects.h"
#include "pages/widgets/record_list.h"

namespace tarnwick {

class SensorPage : public QWidget {
  Q_OBJECT
 public:
  SensorPage(Page page, QWidget* parent);

  Page PageNumber() const { return page_; }

  // The widget whose objectName is the id, or nullptr.
  QWidget* Control(int id) const;

  // Values written by decoded replies. Each returns false, changing nothing, when the page has
  // no such control of a fitting kind.
  bool SetControlText(int id, const QString& text);  // line, text and plain-text edits, labels
  bool SelectComboEntry(int id, int index);          // an index outside the list: no selection
  bool SetChecked(int id, bool checked);             // check boxes and radio buttons
  bool SetIpAddress(int id, const std::array<std::uint8_t, 4>& fields);

  QString ControlText(int id) const;  // empty when there is no such edit
  bool IsChecked(int id) const;       // false when there is no such button

  // The record list (control 1010); nullptr on a page without one.
  RecordList* Records() const { return records_; }
  void InsertRecord(const std::vector<std::string>& cells);
  void ClearRecords();

  // The NB upgrade dialog lives on the liquid-level page; the framing asks every message
  // that looks like its reply whether the dialog can take it.
  virtual bool NbUpgradeVisible() const { return false; }
  virtual void OnNbUpgradeReply(std::span<const std::uint8_t> /*message*/, std::uint8_t /*code*/) {}

 signals:
  // A page writes its log lines and its status text through the view.
  void logLine(quint32 colour, const QString& text);
  void statusText(const QString& text);
  // "清除记录" from the record list's context menu; handled by the view.
  void clearRecordsRequested();

 protected:
  RecordList* CreateRecordList(std::span<const RecordColumn> columns, Qt::Alignment alignment);

 private:
  Page page_;
  RecordList* records_ = nullptr;
};

}  // namespace tarnwick
