#pragma once
// Serial firmware upgrade dialog ("FOTA System"). Stand-in until the transfer lands: it shows
// its window and takes the replies the framing hands it while it is visible.
#include <QDialog>
#include <cstdint>
#include <span>

class QLabel;

class CDialog_Fota : public QDialog {
  Q_OBJECT
 public:
  explicit CDialog_Fota(QWidget* parent = nullptr);

  // A message that starts with 5E and ends with 0A; code is its byte 8.
  void OnReply(std::span<const std::uint8_t> message, std::uint8_t code);

 signals:
  void replyReceived(int code);

 private:
  QLabel* state_;
};
