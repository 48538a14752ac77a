#include "protocol/field_check.h"

#include "text/number_text.h"
#include "text/translate_noop.h"

namespace tarnwick {

namespace {

std::string RangeText(const NumberField& field) {
  if (!field.shownRange.empty()) return std::string(field.shownRange);
  return std::to_string(field.lo) + "~" + std::to_string(field.hi);
}

EncodeError Refusal(NumberFault fault, const char* label, int control, std::string_view range) {
  const char* what = QT_TRANSLATE_NOOP("core", "超出范围");
  if (fault == NumberFault::Empty) what = QT_TRANSLATE_NOOP("core", "不能为空");
  if (fault == NumberFault::NotNumber) what = QT_TRANSLATE_NOOP("core", "不是有效的数字");
  return EncodeError{label, {kRangeFormat, {CoreMessage{what}, range}}, control};
}

NumberField NumberFieldOf(const SettingField& field) {
  return {field.label, field.control, field.lo, field.hi, field.shownRange};
}

}  // namespace

EncodeResult<std::int64_t> CheckWholeNumber(std::string_view text, const NumberField& field) {
  const auto parsed = ParseWholeNumber(text, field.lo, field.hi);
  if (const NumberFault* fault = ErrorOf(parsed)) {
    return Refusal(*fault, field.label, field.control, RangeText(field));
  }
  return parsed.value();
}

EncodeResult<double> CheckDecimalNumber(std::string_view text, const char* label, int control,
                                        std::string_view range) {
  const auto parsed = ParseDecimalNumber(text);
  if (const NumberFault* fault = ErrorOf(parsed)) return Refusal(*fault, label, control, range);
  return parsed.value();
}

EncodeError OutOfRangeError(const char* label, int control, std::string_view range) {
  return Refusal(NumberFault::OutOfRange, label, control, range);
}

EncodeResult<std::array<std::uint8_t, 4>> CheckServerAddress(
    const std::array<std::string, 4>& fields, const char* label, int control) {
  std::array<std::uint8_t, 4> out{};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const auto v = CheckWholeNumber(fields[i], {label, control, 0, number_fields::kByteHi});
    if (const EncodeError* e = ErrorOf(v)) {
      EncodeError named = *e;
      named.message = Joined({kSegmentFormat, {std::to_string(i + 1)}}, std::move(named.message));
      return named;
    }
    out[i] = static_cast<std::uint8_t>(v.value());
  }
  return out;
}

EncodeResult<std::int64_t> CheckWholeNumber(std::string_view text, const SettingField& field) {
  return CheckWholeNumber(text, NumberFieldOf(field));
}

EncodeResult<double> CheckDecimalNumber(std::string_view text, const SettingField& field) {
  return CheckDecimalNumber(text, field.label, field.control, field.shownRange);
}

EncodeError OutOfRangeError(const SettingField& field) {
  return OutOfRangeError(field.label, field.control, field.shownRange);
}

EncodeResult<std::array<std::uint8_t, 4>> CheckServerAddress(
    const std::array<std::string, 4>& fields, const SettingField& field) {
  return CheckServerAddress(fields, field.label, field.control);
}

std::optional<EncodeError> CheckComboEntry(int entry, const SettingField& field) {
  if (entry >= 0 && static_cast<std::size_t>(entry) < field.entries.size()) return std::nullopt;
  return EncodeError{field.label, {QT_TRANSLATE_NOOP("core", "未选择有效的选项")}, field.control};
}

}  // namespace tarnwick
