#pragma once
// The application: fonts, identity, and the one document, frame and view of the run.
#include <QApplication>
#include <memory>

#include "app/tarnwick_doc.h"

class CMainFrame;

class CTarnwickApp : public QApplication {
  Q_OBJECT
 public:
  CTarnwickApp(int& argc, char** argv);
  ~CTarnwickApp() override;

  // Creates the document, the main frame and its view and shows the frame.
  bool InitInstance();

  CMainFrame* MainFrame() const { return frame_.get(); }
  CTarnwickDoc& Document() { return doc_; }

 private:
  CTarnwickDoc doc_;
  std::unique_ptr<CMainFrame> frame_;
};
