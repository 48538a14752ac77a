#pragma once
// A red line that repeats the latest error wherever the user is, since the log page that holds
// it may be hidden behind a sensor page. Empty and hidden until an error comes; a click asks for
// the log page.
#include <QLabel>

namespace tarnwick {

class ErrorStrip : public QLabel {
  Q_OBJECT
 public:
  explicit ErrorStrip(QWidget* parent = nullptr);

  void ShowError(const QString& text);
  void Clear();
  // The whole text of the error on show; empty when there is none.
  QString Error() const { return error_; }

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Elide();

  QString error_;
};

}  // namespace tarnwick
