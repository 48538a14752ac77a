/*
 * Rebuilds a refusal message from up to three parts, a leading segment number, the words and a
 * range after kRangeJoin, translating the fixed texts and copying the figures.
 */
#include "pages/refusal_text.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "protocol/field_check.h"
#include "widgets/core_text.h"

namespace tarnwick {

namespace {

// "第<n>段" at the start of `text` -> n; empty when there is none.
std::string_view SegmentNumber(std::string_view text, std::size_t* length) {
  // The length is written only on success, so callers must test the returned digits first. With
  // "第3段" in UTF-8 the digit is byte 3, end is 4 and the length is 4 + 3 = 7.
  const std::string_view start(kSegmentStart);
  if (!text.starts_with(start)) return {};
  const std::size_t end = text.find(kSegmentEnd, start.size());
  if (end == std::string_view::npos || end == start.size()) return {};
  const std::string_view digits = text.substr(start.size(), end - start.size());
  // The cast matters: UTF-8 bytes can be negative as char, and isdigit is undefined for such
  // values.
  if (!std::ranges::all_of(digits,
                           [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    return {};
  }
  *length = end + std::string_view(kSegmentEnd).size();
  return digits;
}

}  // namespace

QString RefusalText(const std::string& message) {
  std::string_view rest(message);
  QString out;
  std::size_t length = 0;
  if (const std::string_view n = SegmentNumber(rest, &length); !n.empty()) {
    out = QCoreApplication::translate("core", kSegmentFormat)
              .arg(QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size())));
    rest.remove_prefix(length);
  }
  const std::size_t join = rest.find(kRangeJoin);
  // Without a range the whole remainder is looked up as one text.
  if (join == std::string_view::npos) return out + CoreText(std::string(rest));
  const std::string_view range = rest.substr(join + std::string_view(kRangeJoin).size());
  return out + CoreText(std::string(rest.substr(0, join))) + CoreText(kRangeJoin) +
         QString::fromUtf8(range.data(), static_cast<qsizetype>(range.size()));
}

}  // namespace tarnwick
