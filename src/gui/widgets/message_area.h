#pragma once
// The status bar's one message area: the idle text ("就绪") or, in red, the latest error, which
// the user must see wherever they are, since the log page that holds it may be hidden behind a
// sensor page. A click on an error asks for the log page. It is never hidden or shown by hand,
// so the status bar can put its tips in its place without the two drawn over each other.
#include <QLabel>

namespace tarnwick {

class MessageArea : public QLabel {
  Q_OBJECT
 public:
  explicit MessageArea(QWidget* parent = nullptr);

  // What shows while there is no error.
  void SetIdleText(const QString& text);
  void ShowError(const QString& text);
  // Back to the idle text.
  void Clear();
  // The whole text of the error on show; empty when there is none.
  QString Error() const { return error_; }
  // The whole text on show, before eliding.
  QString Whole() const { return error_.isEmpty() ? idle_ : error_; }

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Long texts are elided to the room there is; the whole text stays in the tooltip.
  void Elide();

  QString idle_;
  QString error_;
};

}  // namespace tarnwick
