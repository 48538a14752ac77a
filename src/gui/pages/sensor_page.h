#pragma once
// Common base of the five sensor pages. A page names each control by its control id (the
// widget's objectName, e.g. "1011") and maps every setting of its kind to its widget once the
// controls are built, so decoded read-backs reach their widgets by the setting's key without the
// view knowing the page. A page that has a record list creates it with CreateRecordList().
#include <QWidget>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "decode/effects.h"
#include "link/command_sink.h"
#include "pages/profile_actions.h"
#include "widgets/record_list.h"

namespace tarnwick {

class SensorPage : public QWidget {
  Q_OBJECT
 public:
  // `sink` carries the page's commands to the terminal and must outlive the page.
  SensorPage(Page page, CommandSink& sink, QWidget* parent);

  Page PageNumber() const { return page_; }

  // "保存配置" / "载入配置" of the page's context menu.
  ProfileActions* Profiles() const { return profiles_; }

  // The widget whose objectName is the id, or nullptr.
  QWidget* Control(int id) const;

  // The widget that shows setting `key` of `side`, nullptr if the page shows no such key.
  QWidget* FieldWidget(RadioSide side, std::string_view key) const;

  // A configuration read-back (or part of one) into the widgets that show its keys; keys the
  // page does not show are passed over.
  void ShowValues(RadioSide side, const FieldValues& values);
  // A version text into the side's version box, the signal strength into its box.
  void ShowVersion(RadioSide side, const QString& text);
  void ShowSignal(const QString& text);

  // Values set by control id. Each returns false, changing nothing, when the page has no such
  // control of a fitting kind.
  bool SetControlText(int id, const QString& text);  // line, text and plain-text edits, labels
  bool SelectComboEntry(int id, int index);          // an index outside the list: no selection
  bool SetChecked(int id, bool checked);             // check boxes and radio buttons
  bool SetIpAddress(int id, const std::array<std::uint8_t, 4>& fields);

  QString ControlText(int id) const;  // empty when there is no such edit
  bool IsChecked(int id) const;       // false when there is no such button

  // The record list (control 1010); nullptr on a page without one.
  RecordList* Records() const { return records_; }
  // A report's row: it shows at the list's next flush, within 50 ms, together with the rows
  // that arrived meanwhile.
  void InsertRecord(const std::vector<std::string>& cells, std::uint32_t words = 0);
  void ClearRecords();

 signals:
  // A page writes its log lines and its status text through the view.
  // `text` as the window shows it, `source` its Chinese (what the journal keeps).
  void logLine(tarnwick::LogSeverity severity, const QString& text, const QString& source);
  void statusText(const QString& text);
  // "清除记录" from the record list's context menu; handled by the view.
  void clearRecordsRequested();
  // Every command the page tried to send, named as the user knows it (the pressed button's
  // text), with what became of it; the view awaits its answer or reports the failure.
  // `commandSource` is the name's Chinese, for the journal.
  void commandSent(const QString& command, quint8 type, quint8 code, tarnwick::SendResult result,
                   const QString& commandSource);

 protected:
  // A command goes out only while the port is open; whether it went out or not is told through
  // commandSent, so the view can say why nothing will answer.
  void SendCommand(std::uint8_t type, std::uint8_t code,
                   std::optional<std::span<const std::uint8_t>> payload);
  CommandSink& Sink() const { return sink_; }

  // Offers saving and loading the page's settings; `reader` gives a side's controls by key.
  // Called once the page's controls are built: it also maps the kind's settings to them.
  void AddProfileActions(TerminalKind kind, ProfileActions::SectionReader reader);

  // The kind's record list, with the columns the kind table gives it.
  RecordList* CreateRecordList(TerminalKind kind);

 private:
  // Each setting's widget by side and key, found once when the controls are built.
  void BindFields(TerminalKind kind);
  // An edit's or a label's text; false for another widget or none.
  static bool SetWidgetText(QWidget* widget, const QString& text);

  CommandSink& sink_;
  Page page_;
  TerminalKind kind_ = TerminalKind::Th;
  ProfileActions* profiles_ = nullptr;
  RecordList* records_ = nullptr;
  std::map<std::pair<RadioSide, std::string>, QWidget*, std::less<>> fields_;
  std::array<QWidget*, 2> versionBoxes_{};  // LoRa, NB
  QWidget* signalBox_ = nullptr;
};

}  // namespace tarnwick
