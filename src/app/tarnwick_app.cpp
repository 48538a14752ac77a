#include "app/tarnwick_app.h"

#include <clocale>

#include "app/fonts.h"
#include "app/icons.h"
#include "app/main_frame.h"
#include "app/the_port.h"

CTarnwickApp::CTarnwickApp(int& argc, char** argv) : QApplication(argc, argv) {
  // QApplication takes the user's locale for the C library too; the decoder formats numbers
  // with printf and the terminals' texts must read "3.6v", not "3,6v", whatever the locale.
  std::setlocale(LC_NUMERIC, "C");
  setApplicationName("tarnwick");
  setOrganizationName("Tarnwick");
  setWindowIcon(tarnwick::icons::Program());
  tarnwick::InstallFonts();
  tarnwick::ThePort();  // exists, closed, before any window
}

CTarnwickApp::~CTarnwickApp() {
  // The frame is closed by now. The port is closed before the windows are destroyed, so its
  // receive thread can no longer report to them.
  tarnwick::ThePort().Close();
  frame_.reset();
}

bool CTarnwickApp::InitInstance() {
  frame_ = std::make_unique<CMainFrame>();
  frame_->show();
  return true;
}
