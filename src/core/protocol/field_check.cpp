/*
 * Checks the text or entry of a setting against its SettingField and gives the value or an error
 * with the field's label and key. Whole numbers, typed or part of a server address, go through
 * CheckWholeNumber, and Refusal words the faults of numbers. SplitServerAddress only cuts the text
 * at its dots and reads no numbers.
 */
#include "protocol/field_check.h"

#include "text/number_text.h"
#include "text/translate_noop.h"

namespace tarnwick {

namespace {

std::string RangeText(const SettingField& field) {
  // A range text set on the field wins; otherwise lo 1 and hi 255 give "1~255".
  if (!field.shownRange.empty()) return std::string(field.shownRange);
  return std::to_string(field.lo) + "~" + std::to_string(field.hi);
}

EncodeError Refusal(NumberFault fault, const SettingField& field, std::string_view range) {
  // Stands for each fault that the two tests below do not replace.
  MessageFormat what = QT_TRANSLATE_NOOP("core", "超出范围");
  if (fault == NumberFault::Empty) what = QT_TRANSLATE_NOOP("core", "不能为空");
  if (fault == NumberFault::NotNumber) what = QT_TRANSLATE_NOOP("core", "不是有效的数字");
  return EncodeError{field.label, {kRangeFormat, {CoreMessage{what}, range}}, field.key};
}

}  // namespace

EncodeResult<std::int64_t> CheckWholeNumber(std::string_view text, const SettingField& field) {
  const auto parsed = ParseWholeNumber(text, field.lo, field.hi);
  if (const NumberFault* fault = ErrorOf(parsed)) return Refusal(*fault, field, RangeText(field));
  return parsed.value();
}

EncodeResult<std::int64_t> CheckTypedWholeNumber(std::string_view text, const SettingField& field) {
  SettingField typed = field;
  // Only this copy of the field changes, so CheckWholeNumber itself still takes values down to the
  // field's own lo.
  if (typed.negativeReadBack) typed.lo = 0;
  return CheckWholeNumber(text, typed);
}

EncodeResult<double> CheckDecimalNumber(std::string_view text, const SettingField& field) {
  const auto parsed = ParseDecimalNumber(text);
  if (const NumberFault* fault = ErrorOf(parsed)) {
    return Refusal(*fault, field, field.shownRange);
  }
  return parsed.value();
}

EncodeError OutOfRangeError(const SettingField& field) {
  return Refusal(NumberFault::OutOfRange, field, field.shownRange);
}

EncodeResult<std::array<std::uint8_t, 4>> CheckServerAddress(
    const std::array<std::string, 4>& fields, const SettingField& field) {
  std::array<std::uint8_t, 4> out{};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const auto v = CheckWholeNumber(fields[i], field);
    if (const EncodeError* e = ErrorOf(v)) {
      EncodeError named = *e;
      // Segments count from 1, so fields[2] is named as segment 3.
      named.message = Joined({kSegmentFormat, {std::to_string(i + 1)}}, std::move(named.message));
      return named;
    }
    out[i] = static_cast<std::uint8_t>(v.value());
  }
  return out;
}

std::optional<EncodeError> CheckComboEntry(int entry, const SettingField& field) {
  // Six entries accept 0 to 5; -1 is refused.
  if (entry >= 0 && static_cast<std::size_t>(entry) < field.entries.size()) return std::nullopt;
  return EncodeError{field.label, {QT_TRANSLATE_NOOP("core", "未选择有效的选项")}, field.key};
}

std::optional<std::array<std::string, 4>> SplitServerAddress(std::string_view text) {
  std::array<std::string, 4> fields;
  std::size_t start = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::size_t dot = text.find('.', start);
    const bool last = i + 1 == fields.size();
    // Each part but the last needs a dot after it and the last must have none, so three or five
    // parts give nullopt; an empty part passes.
    if (last != (dot == std::string_view::npos)) return std::nullopt;
    fields[i] = std::string(text.substr(start, last ? std::string_view::npos : dot - start));
    start = dot + 1;
  }
  return fields;
}

}  // namespace tarnwick
