#include "journal_links.h"

#include <QStringList>

#include "journal_writer.h"
#include "kind/kind_table.h"
#include "log_page.h"
#include "main_view.h"
#include "main_window.h"
#include "traffic_dock.h"

namespace tarnwick {
namespace {

// The journal keeps Chinese: a kind's page by the kind's name, the log page as its toolbar
// command says.
QString PageName(Page page) {
  const KindInfo* info = FindKindByPage(page);
  if (!info) return QString::fromUtf8("调试");
  return QString::fromUtf8(info->name.data(), static_cast<qsizetype>(info->name.size()));
}

}  // namespace

void LinkJournal(JournalWriter& journal, MainWindow& window) {
  MainView* view = window.View();
  LogPage* log = view->LogView();
  // The lines the view wrote before the journal was there. The journal keeps the Chinese of
  // every line, whatever language the window shows.
  for (const QString& line : log->TakeEarlySources()) journal.Write(JournalWriter::kLog, line);
  QObject::connect(log, &LogPage::lineAppended, &journal,
                   [&journal](LogSeverity, const QString&, const QString& source) {
                     journal.Write(JournalWriter::kLog, source);
                   });
  QObject::connect(view, &MainView::recordRow, &journal,
                   [&journal](Page page, const std::vector<std::string>& cells) {
                     QStringList texts{PageName(page)};
                     for (const std::string& cell : cells) texts << QString::fromStdString(cell);
                     journal.Write(JournalWriter::kRecord, texts.join(" | "));
                   });
  QObject::connect(window.Traffic(), &TrafficDock::described, &journal,
                   [&journal](const TrafficLine& line) {
                     journal.Write(JournalWriter::kTraffic, TrafficDock::JournalText(line));
                   });
  QObject::connect(&journal, &JournalWriter::failed, view,
                   [view](const QString& text, const QString& source) {
                     view->Log(LogSeverity::Error, LogText{text, source});
                   });
}

}  // namespace tarnwick
