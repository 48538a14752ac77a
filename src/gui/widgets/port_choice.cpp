/*
 * Turns the typed port list into COM numbers and back. ParsePortChoice() splits the text into
 * items, reads each as a number or a range, and refuses the whole text at the first fault.
 * PortChoiceText() writes the numbers in the same order, with ascending runs joined.
 */
#include "widgets/port_choice.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>

#include "link/com_names.h"

namespace tarnwick {
namespace {

QString Tr(const char* text) {
  return QCoreApplication::translate("tarnwick::PortChoice", text);
}

// "COM12" or "12" -> 12; 0 when it is neither or out of range.
int ComNumber(QString item) {
  item = item.trimmed();
  if (item.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) item = item.mid(3);
  bool ok = false;
  const int n = item.toInt(&ok);
  // toInt() reports failure for an empty or non-numeric rest, so "COM" alone gives 0 as well.
  return ok && n >= 1 && n <= kMaxComNumber ? n : 0;
}

}  // namespace

Result<std::vector<int>, QString> ParsePortChoice(const QString& text) {
  std::vector<int> ports;
  const QStringList items =
      text.split(QRegularExpression(QStringLiteral("[,;，\\s]+")), Qt::SkipEmptyParts);
  for (const QString& item : items) {
    const QStringList ends = item.split(QLatin1Char('-'));
    if (ends.size() > 2) return Tr(kBadPortText).arg(item);
    // A single port has one end, which is both front and back, so "12" is read as the range 12 to
    // 12. Spaces separate items, so "1 - 3" leaves a lone "-" and is refused.
    const int first = ComNumber(ends.front());
    const int last = ComNumber(ends.back());
    if (first == 0 || last == 0 || last < first) return Tr(kBadPortText).arg(item);
    // Checked before the range is walked, so a typo such as 1-255 costs nothing.
    if (static_cast<int>(ports.size()) + (last - first + 1) > kMaxStationPorts) {
      return Tr(kTooManyPortsText).arg(kMaxStationPorts);
    }
    for (int n = first; n <= last; ++n) {
      // Looks through earlier items too: "5, 3-6" adds 5, 3 and 4, then is refused at COM5.
      if (std::find(ports.begin(), ports.end(), n) != ports.end()) {
        return Tr(kPortTwiceText).arg(QStringLiteral("COM%1").arg(n));
      }
      ports.push_back(n);
    }
  }
  if (ports.empty()) return Tr(kNoPortsText);
  return ports;
}

QString PortChoiceText(const std::vector<int>& ports) {
  QStringList parts;
  for (std::size_t i = 0; i < ports.size();) {
    // i is the start of a run and j its last member: for 100, 101, 102, 103, 7 the first pass ends
    // with j = 3 and gives "COM100-COM103", the next gives "COM7".
    std::size_t j = i;
    while (j + 1 < ports.size() && ports[j + 1] == ports[j] + 1) ++j;
    QString part = QStringLiteral("COM%1").arg(ports[i]);
    if (j > i) part += QStringLiteral("-COM%1").arg(ports[j]);
    parts << part;
    i = j + 1;
  }
  return parts.join(QStringLiteral(", "));
}

}  // namespace tarnwick
