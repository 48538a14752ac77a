/*
 * Checks the table of terminal kinds from three directions: a row is complete and can be found
 * again from its own key, frame type and page; the rows hold the literal values listed here; and
 * their texts have English in the translation source. The first three tests work on the table and
 * fixed literals alone. The last one reads tarnwick_gui_en.ts from the source tree through
 * CoreEnglish, which cuts it up with Between, and looks up the table's texts in the resulting map.
 */
#include "kind/kind_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace tarnwick {
namespace {

// Text between `open` and `close` at or after `from` (moving `from` past it), or nullopt.
std::optional<std::string> Between(const std::string& text, std::size_t& from,
                                   std::string_view open, std::string_view close,
                                   std::size_t limit) {
  const std::size_t begin = text.find(open, from);
  if (begin == std::string::npos || begin >= limit) return std::nullopt;
  // The search for the bracket starts on the last character of open. For the source tag that
  // character is the bracket itself, so the text begins right after it. The translation tag is
  // passed without its bracket, so attributes inside the tag are skipped.
  const std::size_t inner = text.find('>', begin + open.size() - 1) + 1;
  const std::size_t end = text.find(close, inner);
  if (end == std::string::npos || end > limit) return std::nullopt;
  // The position moves only on success. After a nullopt the caller's next search starts from the
  // same place as this one did.
  from = end + close.size();
  return text.substr(inner, end - inner);
}

// The English the window shows for each text of the "core" context, by source text and note.
// Plain searches, not std::regex: libstdc++'s regex recurses per character and overflows the
// stack on this file in a sanitizer build.
std::map<std::pair<std::string, std::string>, std::string> CoreEnglish() {
  std::ifstream in(TARNWICK_SOURCE_DIR "/translations/tarnwick_gui_en.ts");
  // A file that cannot be opened reads as no text at all, so the context name is not found and the
  // caller gets an empty map.
  const std::string ts(std::istreambuf_iterator<char>(in), {});
  std::map<std::pair<std::string, std::string>, std::string> english;
  const std::size_t name = ts.find("<name>core</name>");
  if (name == std::string::npos) return english;
  const std::size_t contextEnd = ts.find("</context>", name);
  std::size_t at = name;
  while (true) {
    const std::size_t message = ts.find("<message", at);
    if (message == std::string::npos || message >= contextEnd) break;
    // The end of this message limits the three searches below, so a message that lacks a note or a
    // translation cannot pick up those of the next message.
    const std::size_t messageEnd = ts.find("</message>", message);
    at = message;
    const auto source = Between(ts, at, "<source>", "</source>", messageEnd);
    // The note is searched from a copy of the position, so the translation is found whichever of
    // the two comes first, and also when there is no note.
    std::size_t noteAt = at;
    const auto note = Between(ts, noteAt, "<comment>", "</comment>", messageEnd);
    const auto translation = Between(ts, at, "<translation", "</translation>", messageEnd);
    // The note is part of the key because one source text may have different English under
    // different notes.
    if (source && translation) english[{*source, note.value_or("")}] = *translation;
    at = messageEnd;
  }
  return english;
}

TEST(KindTable, EveryKindHasEveryFact) {
  std::set<std::string_view> keys;
  std::set<std::uint8_t> types;
  for (TerminalKind kind : kTerminalKinds) {
    const KindInfo& info = InfoOf(kind);
    SCOPED_TRACE(std::string(info.key));
    EXPECT_EQ(info.kind, kind);
    EXPECT_FALSE(info.key.empty());
    EXPECT_FALSE(info.name.empty());
    EXPECT_FALSE(info.englishName.empty());
    EXPECT_FALSE(info.prompt.empty());
    EXPECT_TRUE(keys.insert(info.key).second) << "key used twice";
    EXPECT_TRUE(types.insert(info.frameType).second) << "frame type used twice";
    EXPECT_GT(info.versionBuffer, 1u);
    EXPECT_TRUE(HasSide(kind, RadioSide::Lora));
    EXPECT_EQ(HasSide(kind, RadioSide::Nb), info.hasNb);

    // Each fact leads back to its kind.
    EXPECT_EQ(KindFromName(info.key), kind);
    // Comparing addresses proves that the lookups return the row of the table itself, the same one
    // InfoOf refers to, and not an equal copy.
    EXPECT_EQ(FindKindByFrameType(info.frameType), &info);
    EXPECT_EQ(FindKindByPage(PageOf(kind)), &info);
    EXPECT_NE(PageOf(kind), Page::Log);

    // A record list has headings and widths, and one column of upload times.
    int timeColumns = 0;
    for (const ListColumn& column : info.listColumns) {
      EXPECT_FALSE(column.heading.empty());
      EXPECT_GT(column.width, 0);
      timeColumns += column.uploadTime ? 1 : 0;
    }
    // A kind without a record list has no columns and so no time column; a kind with a list must
    // mark exactly one.
    EXPECT_EQ(timeColumns, info.listColumns.empty() ? 0 : 1);
  }
}

TEST(KindTable, WhatNoKindStandsFor) {
  // Keys match exactly: upper case, a trailing space and a cut-off key all fail. The word humidity
  // fails too, although the frame type constant of the th kind bears that name.
  for (std::string_view key : {"", "TH", "humidity", "th ", "smok"}) {
    EXPECT_EQ(FindKindByKey(key), nullptr) << key;
    EXPECT_EQ(KindFromName(key), std::nullopt) << key;
  }
  EXPECT_EQ(FindKindByFrameType(frame_type::kUnused), nullptr);
  EXPECT_EQ(FindKindByFrameType(0x00), nullptr);
  EXPECT_EQ(FindKindByPage(Page::Log), nullptr);
}

TEST(KindTable, FactsTheTerminalsAndFilesRelyOn) {
  // These values are written out here instead of being read from the table, so a change in the
  // table has to be made a second time on purpose.
  struct Row {
    TerminalKind kind;
    const char* key;
    std::uint8_t type;
    bool nb;
    bool probes;
    UpgradeRoute upgrade;
  };
  const Row rows[] = {
      {TerminalKind::Th, "th", 0xB0, false, true, UpgradeRoute::None},
      {TerminalKind::Smoke, "smoke", 0xB1, true, true, UpgradeRoute::Serial},
      {TerminalKind::Angle, "angle", 0xB2, false, true, UpgradeRoute::None},
      {TerminalKind::Level, "level", 0xB3, true, false, UpgradeRoute::Nb},
      {TerminalKind::Vibration, "vibration", 0xB5, false, false, UpgradeRoute::None},
  };
  for (const Row& row : rows) {
    const KindInfo& info = InfoOf(row.kind);
    SCOPED_TRACE(row.key);
    EXPECT_EQ(info.key, row.key);
    EXPECT_EQ(info.frameType, row.type);
    EXPECT_EQ(info.hasNb, row.nb);
    EXPECT_EQ(info.probes, row.probes);
    EXPECT_EQ(info.upgrade, row.upgrade);
  }
  // The list follows the order of the kinds, so moving a kind changes this text.
  EXPECT_EQ(KindKeyList(), "th|smoke|angle|level|vibration");
}

// The command line's English names are the window's English for the same texts, and every
// text the window takes from the table has its English.
TEST(KindTable, EnglishNamesAgreeWithTheWindow) {
  const auto english = CoreEnglish();
  // Without this stop a missing file would show up as a missing English text for the first kind,
  // which points to the wrong cause.
  ASSERT_FALSE(english.empty()) << "no \"core\" context in tarnwick_gui_en.ts";
  for (const KindInfo& info : kKindTable) {
    SCOPED_TRACE(std::string(info.key));
    const auto name = english.find({std::string(info.name), ""});
    ASSERT_NE(name, english.end()) << "no English for " << info.name;
    // Only the name has English on both sides to compare; the caption and the prompt below just
    // need a translation that is not empty.
    EXPECT_EQ(name->second, info.englishName);
    // The caption is looked up with its own note, unlike the name and the prompt, so a changed
    // note breaks the lookup even when the text stays the same.
    const auto caption = english.find({info.caption.text, info.caption.note});
    ASSERT_NE(caption, english.end()) << "no English for the caption " << info.caption.text;
    EXPECT_FALSE(caption->second.empty());
    const auto prompt = english.find({std::string(info.prompt), ""});
    ASSERT_NE(prompt, english.end()) << "no English for " << info.prompt;
    EXPECT_FALSE(prompt->second.empty());
  }
}

}  // namespace
}  // namespace tarnwick
