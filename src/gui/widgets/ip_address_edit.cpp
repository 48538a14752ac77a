#include "widgets/ip_address_edit.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

namespace tarnwick {

IpAddressEdit::IpAddressEdit(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* validator = new QIntValidator(0, 255, this);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (i > 0) layout->addWidget(new QLabel(".", this));
    auto* field = new QLineEdit(this);
    field->setValidator(validator);
    field->setMaxLength(3);
    field->setAlignment(Qt::AlignCenter);
    field->setObjectName(QString("field%1").arg(i));
    layout->addWidget(field);
    fields_[i] = field;
  }
}

void IpAddressEdit::SetFields(const std::array<std::uint8_t, 4>& fields) {
  for (std::size_t i = 0; i < fields_.size(); ++i) fields_[i]->setText(QString::number(fields[i]));
}

std::array<std::uint8_t, 4> IpAddressEdit::Fields() const {
  std::array<std::uint8_t, 4> out{};
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    out[i] = static_cast<std::uint8_t>(qBound(0, fields_[i]->text().toInt(), 255));
  }
  return out;
}

QString IpAddressEdit::Text() const {
  const auto f = Fields();
  return QString("%1.%2.%3.%4").arg(f[0]).arg(f[1]).arg(f[2]).arg(f[3]);
}

}  // namespace tarnwick
