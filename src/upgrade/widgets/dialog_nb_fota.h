#pragma once
// NB collector firmware upgrade dialog ("nb无线采集器升级"), owned by the liquid-level page.
// Placeholder: an empty window that the page's "FOTA" button opens; the transfer comes later.
#include <QDialog>
#include <cstdint>
#include <span>

class CDialog_nb_Fota : public QDialog {
  Q_OBJECT
 public:
  static constexpr char kCaption[] = "nb无线采集器升级";

  explicit CDialog_nb_Fota(QWidget* parent = nullptr);

  // A message that starts with FA and ends with 0D, handed over while the dialog is visible.
  // Nothing to do with it yet.
  void OnReply(std::span<const std::uint8_t> message, std::uint8_t code);
};
