#pragma once
// An IPv4 address control: four fields of 0..255 separated by dots.
#include <QWidget>
#include <array>
#include <cstdint>

class QLineEdit;

namespace tarnwick {

class IpAddressEdit : public QWidget {
  Q_OBJECT
 public:
  explicit IpAddressEdit(QWidget* parent = nullptr);

  void SetFields(const std::array<std::uint8_t, 4>& fields);
  // An empty field reads as 0.
  std::array<std::uint8_t, 4> Fields() const;
  QString Text() const;  // "a.b.c.d"

 private:
  std::array<QLineEdit*, 4> fields_{};
};

}  // namespace tarnwick
