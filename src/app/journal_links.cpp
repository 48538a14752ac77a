#include "journal_links.h"

#include <QStringList>

#include "journal_writer.h"
#include "log_page.h"
#include "main_view.h"
#include "main_window.h"
#include "traffic_dock.h"

namespace tarnwick {
namespace {

QString PageName(Page page) {
  switch (page) {
    case Page::Humidity:
      return QString::fromUtf8("温湿度");
    case Page::Smoke:
      return QString::fromUtf8("烟感");
    case Page::Angle:
      return QString::fromUtf8("倾角");
    case Page::Level:
      return QString::fromUtf8("采集器");
    case Page::Vibration:
      return QString::fromUtf8("震动");
    case Page::Log:
      break;
  }
  return QString::fromUtf8("调试");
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
