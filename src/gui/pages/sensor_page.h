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
#include "kind/page_commands.h"
#include "link/command_sink.h"
#include "pages/app_settings.h"
#include "pages/profile_actions.h"
#include "protocol/encode_result.h"
#include "protocol/payload_bytes.h"
#include "widgets/record_list.h"

class QPushButton;

namespace tarnwick {

class FirmwareDialog;

class SensorPage : public QWidget {
  Q_OBJECT
 public:
  // `sink` carries the page's commands to the terminal and must outlive the page.
  SensorPage(Page page, CommandSink& sink, QWidget* parent);

  Page PageNumber() const { return page_; }
  TerminalKind Kind() const { return kind_; }

  // "保存配置" / "载入配置" of the page's context menu.
  ProfileActions* Profiles() const { return profiles_; }

  // The widget whose objectName is the id, or nullptr.
  QWidget* Control(int id) const;

  // The widget that shows setting `key` of `side`, nullptr if the page shows no such key.
  QWidget* FieldWidget(RadioSide side, std::string_view key) const;

  // What the widgets of `side` hold, by the keys of the side's description.
  [[nodiscard]] FieldValues ReadValues(RadioSide side) const;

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

  // What the view asks of every page; a page without such a part keeps the default.
  // The settings file's reply limits and upgrade result check, for what the page owns.
  virtual void ApplySettings(const AppSettings& settings);
  // The firmware dialog the page owns (its NB upgrade); nullptr while there is none.
  virtual FirmwareDialog* OwnUpgrade() const;
  // In the window a page's export button writes the record list; a page on its own only asks.
  virtual void EnableExport();
  // The buttons the production station locks while it runs: those that talk to the terminal.
  virtual std::vector<QPushButton*> StationLockedButtons() const;

 signals:
  // A page writes its log lines through the view.
  // `text` as the window shows it, `source` its Chinese (what the journal keeps).
  void logLine(tarnwick::LogSeverity severity, const QString& text, const QString& source);
  // "清除记录" from the record list's context menu; handled by the view.
  void clearRecordsRequested();
  // The page's own upgrade sent a packet and awaits its reply: the owner's ticks must run.
  void upgradeReplyAwaited();
  // Every command the page tried to send (a row of the kind's commands, which names it as its
  // button does), with what became of it; the view awaits its answer or reports the failure.
  void commandSent(const tarnwick::PageCommand* command, tarnwick::SendResult result);

 public:
  // Empties the command's boxes and sends it, with `payload` or else its guard's bytes. It goes
  // out only while the port is open; whether it went out or not is told through commandSent, so
  // the view can say why nothing will answer.
  void RunCommand(const PageCommand& command,
                  std::optional<std::span<const std::uint8_t>> payload = std::nullopt);
  // The kind's command that does `op` on `side`; the page has it (checked when wired).
  const PageCommand& Command(CommandOp op, RadioSide side = RadioSide::Lora) const;
  // Read once from the program's settings when the page is built, for a kind whose commands
  // carry a guard.
  const GuardValues& Guards() const { return guards_; }

 protected:
  // Sends each command of the kind but the writes when its button is pressed; a write encodes
  // the page's controls first, so the page wires it and calls RunCommand with the payload.
  void ConnectCommands();
  CommandSink& Sink() const { return sink_; }

  // Offers saving and loading the page's settings, read from and shown in their widgets.
  // Called once the page's controls are built: it also maps the kind's settings to them.
  void AddProfileActions(TerminalKind kind);

  // The side's write payload from what its widgets hold, or the refusal naming the field.
  [[nodiscard]] EncodeResult<Payload> EncodeWrite(RadioSide side = RadioSide::Lora) const;

  // The kind's record list, with the columns the kind table gives it.
  RecordList* CreateRecordList(TerminalKind kind);

 private:
  // Each setting's widget by side and key, found once when the controls are built.
  void BindFields(TerminalKind kind);
  // An edit's or a label's text; false for another widget or none.
  static bool SetWidgetText(QWidget* widget, const QString& text);

  CommandSink& sink_;
  Page page_;
  TerminalKind kind_;
  GuardValues guards_;
  ProfileActions* profiles_ = nullptr;
  RecordList* records_ = nullptr;
  std::map<std::pair<RadioSide, std::string>, QWidget*, std::less<>> fields_;
  std::array<QWidget*, 2> versionBoxes_{};  // LoRa, NB
  QWidget* signalBox_ = nullptr;
};

}  // namespace tarnwick
