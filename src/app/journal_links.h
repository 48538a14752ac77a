#pragma once
// What goes into the journal: every line of the log page ("日志"), every message on the line
// ("通信") and every report row as it reaches a record list ("记录"). A journal that cannot
// write says so once on the log page (in red, so the status bar shows it too).
namespace tarnwick {

class JournalWriter;
class MainWindow;

void LinkJournal(JournalWriter& journal, MainWindow& window);

}  // namespace tarnwick
