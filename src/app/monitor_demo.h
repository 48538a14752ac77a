#pragma once
// "--monitor": the traffic monitor open from the start and, with a demo terminal, something
// on the line to watch: COM200 opened as soon as it is there, the terminal's page connected,
// its settings read and a transmit-power test sent (its guard text shows masked).
namespace tarnwick {

class DemoTerminal;
class MainWindow;

void ShowMonitor(MainWindow& window, DemoTerminal* demo);

}  // namespace tarnwick
