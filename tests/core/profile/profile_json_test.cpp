// Settings files: what is saved reads back the same, and every kind of bad file is refused
// with a message that names the key, returning no profile at all.
#include "profile/profile_json.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/profile/sample_profiles.h"
#include "ends_within.h"
#include "profile/profile_texts.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::SampleProfile;

// Checks the way from a Profile to JSON text and back, first in memory and then through real
// files. ProfileToJson supplies most of the input: round trips compare what is read back with what
// was written, and refusal cases damage one place in that text so that a single fault is left to
// report. ProfileFromJson yields a profile with warnings, or an error with the key, a message for
// the user and a detail. The file tests work in a folder made for each test and removed after it.
std::string Text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ProfileFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the real name over the XXXXXX, so the string has to be writable and is the
    // folder's path only after the call.
    std::string pattern = fs::temp_directory_path() / "tarnwick-profile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

class ProfileRoundTrip : public ::testing::TestWithParam<TerminalKind> {};

TEST_P(ProfileRoundTrip, SavedProfileLoadsEqual) {
  Profile p = SampleProfile(GetParam());
  // Set so that the optional keys make the trip too, one of them with text outside ASCII.
  p.name = "二号线";
  p.expectedVersion = "V1.07";
  const auto back = ProfileFromJson(ProfileToJson(p), GetParam());
  ASSERT_TRUE(back.ok()) << back.error().detail;
  EXPECT_EQ(back.value().profile, p);
  // A saved file holds every key of its kind, so nothing is filled in.
  EXPECT_TRUE(back.value().warnings.empty());
}

TEST_P(ProfileRoundTrip, DefaultsAreAValidProfile) {
  const Profile p = DefaultProfile(GetParam());
  EXPECT_TRUE(CheckProfile(p).ok());
  // No kind is asked for here, so the file's own kind key decides which settings are read.
  const auto back = ProfileFromJson(ProfileToJson(p));
  ASSERT_TRUE(back.ok()) << back.error().detail;
  EXPECT_EQ(back.value().profile, p);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ProfileRoundTrip, ::testing::ValuesIn(kTerminalKinds),
                         [](const auto& info) { return std::string(KindName(info.param)); });

TEST(ProfileJson, EitherSideOfATwoRadioTerminalMayBeLeftOut) {
  for (RadioSide keep : {RadioSide::Lora, RadioSide::Nb}) {
    Profile p = SampleProfile(TerminalKind::Level);
    // Empties the side that is not kept: with Lora kept, the nb section goes.
    p.Section(keep == RadioSide::Lora ? RadioSide::Nb : RadioSide::Lora).reset();
    const std::string json = ProfileToJson(p);
    // A side left out leaves no key behind, not even with an empty object.
    EXPECT_EQ(json.find(keep == RadioSide::Lora ? "\"nb\"" : "\"lora\""), std::string::npos);
    const auto back = ProfileFromJson(json, TerminalKind::Level);
    ASSERT_TRUE(back.ok()) << back.error().detail;
    EXPECT_EQ(back.value().profile, p);
    // A missing section is a choice, not a lack of keys, so no defaults are filled in and no
    // warning is given. A section that is present but empty is treated differently, as
    // SmokeEmptyNbSection shows.
    EXPECT_TRUE(back.value().warnings.empty());
  }
}

TEST(ProfileJson, KeysAreWrittenInThePagesOrderWithTextValues) {
  Profile p = SampleProfile(TerminalKind::Vibration);
  p.name = "振动";
  // Compares the whole text, so key order, indent and the final newline are fixed as well.
  // Settings are quoted text even when they are numbers, while the switch is a bare boolean and
  // format_version a bare number. No line appears for the expected version, which this test does
  // not set.
  EXPECT_EQ(ProfileToJson(p),
            "{\n"
            "  \"kind\": \"vibration\",\n"
            "  \"format_version\": 1,\n"
            "  \"name\": \"振动\",\n"
            "  \"frequency\": \"490.25\",\n"
            "  \"breathing_time\": \"4ms\",\n"
            "  \"node_address\": \"88\",\n"
            "  \"network_address\": \"1\",\n"
            "  \"power\": \"Level3\",\n"
            "  \"alarm_on\": false,\n"
            "  \"collection_time\": \"10\",\n"
            "  \"temperature_alarm\": \"70\",\n"
            "  \"x_alarm\": \"1.5\",\n"
            "  \"y_alarm\": \"2.25\",\n"
            "  \"z_alarm\": \"-3\"\n"
            "}\n");
}

TEST(ProfileJson, HandWrittenFileWithANumberAndChineseNameLoads) {
  const auto p =
      LoadProfile(TARNWICK_SOURCE_DIR "/tests/core/profile/th_line_a.json", TerminalKind::Th);
  ASSERT_TRUE(p.ok()) << p.error().detail;
  // The sample plus what the file states for itself. The leading zeros of node address 00012345
  // have to survive, which works because values are kept as text.
  Profile expected = SampleProfile(TerminalKind::Th);
  expected.name = "A线 温湿度";
  expected.expectedVersion = "V2.1";
  (*expected.lora)["node_address"] = "00012345";
  EXPECT_EQ(p.value().profile, expected);
}

// A file saved before some settings existed: the sample with `dropped` left out ("lora." or
// "nb." in front on a two-radio kind) loads with each of them at the page's default, named in a
// warning, in the page's order.
struct Lacking {
  const char* name;
  TerminalKind kind;
  std::vector<std::string> dropped;
  // Listed in the order the warnings must come, which need not be that of dropped: the Level case
  // drops nb.period first, yet the lora keys are reported first.
  std::vector<std::pair<std::string, std::string>> defaulted;  // key as the warning names it, value
};

// GoogleTest finds this overload by argument type and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const Lacking& c, std::ostream* os) {
  *os << c.name;
}

// The side and bare key of a key as a file of `kind` names it.
std::pair<RadioSide, std::string> SideAndKey(TerminalKind kind, const std::string& key) {
  // On a one-radio kind the keys have no prefix and the settings are held in the Lora section.
  if (!HasSide(kind, RadioSide::Nb)) return {RadioSide::Lora, key};
  const std::size_t dot = key.find('.');
  // For nb.remote_port the dot is at 2: the first two characters choose Nb, and the key is what
  // follows from 3 on.
  return {key.substr(0, dot) == "nb" ? RadioSide::Nb : RadioSide::Lora, key.substr(dot + 1)};
}

class ProfileLackingKeys : public ::testing::TestWithParam<Lacking> {};

TEST_P(ProfileLackingKeys, LoadsWithThePagesDefaultsNamedInWarnings) {
  const Lacking& c = GetParam();
  Profile written = SampleProfile(c.kind);
  for (const std::string& key : c.dropped) {
    const auto [side, bare] = SideAndKey(c.kind, key);
    // Must remove exactly one entry. A key misspelt in the table would otherwise leave the file
    // whole and the case would test nothing.
    ASSERT_EQ(written.Section(side)->erase(bare), 1u) << key;
  }
  const std::string json = ProfileToJson(written);
  Profile expected = SampleProfile(c.kind);
  std::vector<std::string> expectedTexts;
  // Each dropped key is expected back with the page's default, not with the sample's value, and
  // with one warning text that names the key as the file does.
  for (const auto& [key, value] : c.defaulted) {
    const auto [side, bare] = SideAndKey(c.kind, key);
    (*expected.Section(side))[bare] = value;
    expectedTexts.push_back("配置文件缺少 " + key + "，已取页面默认值：" + value);
  }

  const auto loaded = ProfileFromJson(json, c.kind);
  ASSERT_TRUE(loaded.ok()) << loaded.error().message.Text() << "\n" << json;
  EXPECT_EQ(loaded.value().profile, expected);
  std::vector<std::string> texts;
  for (const CoreMessage& warning : loaded.value().warnings) {
    // Data apart from the format, so that the window can show it translated.
    EXPECT_EQ(warning.format, kProfileKeyDefaultedFormat);
    texts.push_back(warning.Text());
  }
  // Compared as whole lists, so a warning too many, one missing or one out of order all fail.
  EXPECT_EQ(texts, expectedTexts);
  // The filled-in profile is whole: saved again, it loads without a warning.
  const auto again = ProfileFromJson(ProfileToJson(loaded.value().profile), c.kind);
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(again.value().warnings.empty());
}

// SmokeEmptyNbSection drops every nb key but leaves the section itself in the profile. It is still
// written, as an empty object, and so comes back with all three defaults instead of counting as
// left out.
INSTANTIATE_TEST_SUITE_P(
    EverySectionKind, ProfileLackingKeys,
    ::testing::Values(
        Lacking{"ThOneKey", TerminalKind::Th, {"temperature_alarm"}, {{"temperature_alarm", "60"}}},
        Lacking{"VibrationSwitch", TerminalKind::Vibration, {"alarm_on"}, {{"alarm_on", "true"}}},
        Lacking{
            "AngleEveryKey",
            TerminalKind::Angle,
            {"frequency", "breathing_time", "node_address", "network_address", "angle_deviation"},
            {{"frequency", "434"},
             {"breathing_time", "32ms"},
             {"node_address", "0"},
             {"network_address", "00"},
             {"angle_deviation", "1"}}},
        Lacking{"SmokeLoraCombo",
                TerminalKind::Smoke,
                {"lora.collection_frequency"},
                {{"lora.collection_frequency", "3s"}}},
        Lacking{"SmokeNbServerAddress",
                TerminalKind::Smoke,
                {"nb.server_address"},
                {{"nb.server_address", "0.0.0.0"}}},
        Lacking{"SmokeEmptyNbSection",
                TerminalKind::Smoke,
                {"nb.device_address", "nb.server_address", "nb.remote_port"},
                {{"nb.device_address", "0000"},
                 {"nb.server_address", "0.0.0.0"},
                 {"nb.remote_port", "6666"}}},
        Lacking{"LevelSeveralOnBothSides",
                TerminalKind::Level,
                {"nb.period", "lora.line_parity", "lora.device_model", "nb.remote_port"},
                {{"lora.device_model", "无"},
                 {"lora.line_parity", "NO"},
                 {"nb.remote_port", "6666"},
                 {"nb.period", "1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty key stands for a fault of the text as a whole, such as one that is not JSON. The
// message only has to occur somewhere in the error's text.
struct Refusal {
  const char* name;
  std::string json;
  std::string key;      // the key the error names
  std::string message;  // part of the user's message
};

// A valid temperature/humidity file with `extra` spliced in after the kind, or with one
// key's value replaced.
std::string Th(const std::string& replaceKey = "", const std::string& value = "",
               const std::string& extra = "") {
  std::string json = ProfileToJson(SampleProfile(TerminalKind::Th));
  if (!replaceKey.empty()) {
    // Spelled just as ProfileToJson writes it, with one space after the colon; the search depends
    // on that layout.
    const std::string key = "\"" + replaceKey + "\": ";
    const std::size_t at = json.find(key);
    // The value ends at the comma, or at the newline for the last key. This holds as long as the
    // value replaced contains no comma itself.
    const std::size_t end = json.find_first_of(",\n", at + key.size());
    if (value.empty()) {  // drop the whole line
      // Cuts from the newline before the key up to the one that ends its line, so the neighbouring
      // lines stay separate. The comma of the line before remains, so the key dropped must not be
      // the last one; the cases drop kind, format_version and frequency.
      const std::size_t lineStart = json.rfind('\n', at);
      json.erase(lineStart, json.find('\n', at) - lineStart);
    } else {
      // The new value is put in as it stands, so a caller who wants JSON text has to bring the
      // quotes: 2 is a number, "2000" in quotes is text.
      json.replace(at + key.size(), end - at - key.size(), value);
    }
  }
  // The first newline ends the line of the opening brace, so the extra text becomes the first line
  // of the object and has to bring its own comma and newline. A key repeated this way therefore
  // stands ahead of the original. An empty extra changes nothing.
  json.insert(json.find('\n') + 1, extra);
  return json;
}

void PrintTo(const Refusal& r, std::ostream* os) {
  *os << r.name;
}

class ProfileRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(ProfileRefusal, IsRefusedNamingTheKey) {
  const Refusal& r = GetParam();
  const auto p = ProfileFromJson(r.json, TerminalKind::Th);
  // Ends the test if a profile came back, since there is then no error to look into.
  ASSERT_FALSE(p.ok()) << r.json;
  EXPECT_EQ(p.error().key, r.key);
  EXPECT_NE(p.error().message.Text().find(r.message), std::string::npos)
      << p.error().message.Text();
  if (!r.key.empty()) {
    // The key has to be in the message the user sees, not only in the error's own field.
    EXPECT_NE(p.error().message.Text().find(r.key), std::string::npos) << p.error().message.Text();
  }
  EXPECT_FALSE(p.error().detail.empty());
}

// "{" in the kind's line keeps the file valid after splicing.
INSTANTIATE_TEST_SUITE_P(
    EveryFault, ProfileRefusal,
    ::testing::Values(
        Refusal{"NotJson", "{\"kind\": \"th\",", "", "不是有效的 JSON"},
        Refusal{"Empty", "", "", "不是有效的 JSON"},
        Refusal{"NotAnObject", "[1, 2]", "", "JSON 对象"},
        Refusal{"AnotherKind", ProfileToJson(SampleProfile(TerminalKind::Smoke)), "kind",
                "配置文件的 kind 是 smoke，这里需要 th"},
        Refusal{"UnknownKind", Th("kind", "\"thermo\""), "kind", "kind 未知：thermo"},
        Refusal{"KindMissing", Th("kind"), "kind", "缺失"},
        Refusal{"NewerVersion", Th("format_version", "2"), "format_version",
                "配置文件的 format_version 不受支持：2（支持 1）"},
        Refusal{"VersionZero", Th("format_version", "0"), "format_version", "不受支持：0"},
        Refusal{"VersionAsText", Th("format_version", "\"1\""), "format_version", "类型不对"},
        Refusal{"VersionMissing", Th("format_version"), "format_version", "缺失"},
        Refusal{"ValueIsAList", Th("frequency", "[434]"), "frequency", "类型不对"},
        Refusal{"ValueIsNull", Th("power", "null"), "power", "类型不对"},
        Refusal{"NameIsANumber", Th("", "", "  \"name\": 5,\n"), "name", "类型不对"},
        Refusal{"FrequencyOutOfRange", Th("frequency", "\"2000\""), "frequency",
                "配置文件的 frequency 超出范围"},
        Refusal{"NodeAddressTooBig", Th("node_address", "\"4294967295\""), "node_address",
                "超出范围"},
        Refusal{"NodeAddressNotANumber", Th("node_address", "\"12a\""), "node_address",
                "不是有效的数字"},
        Refusal{"EmptyValue", Th("collection_time", "\"\""), "collection_time", "不能为空"},
        Refusal{"HumidityBeyond16Bits", Th("humidity_alarm", "6554"), "humidity_alarm", "超出范围"},
        Refusal{"ComboTextNotInList", Th("power", "\"Level8\""), "power", "超出范围"},
        Refusal{"ComboIndexInsteadOfText", Th("breathing_time", "4"), "breathing_time", "超出范围"},
        // The same key twice: which value was meant is not known.
        Refusal{"RepeatedKey", Th("", "", "  \"power\": \"Level1\",\n"), "power",
                "配置文件的 power 出现了两次"},
        Refusal{"RepeatedKind", Th("", "", "  \"kind\": \"th\",\n"), "kind", "出现了两次"},
        Refusal{"UnknownKey", Th("", "", "  \"frequncy\": \"434\",\n"), "frequncy",
                "配置文件的 frequncy 是未知的键"},
        // A misspelt key is not taken for a missing one given the default.
        Refusal{"MisspeltKey", Th("frequency", "", "  \"frequncy\": \"470.5\",\n"), "frequncy",
                "是未知的键"}),
    [](const auto& info) { return std::string(info.param.name); });

// A key inside a section is named with its side in front, as in nb.remote_port; a fault in the
// outer object carries the bare key.
struct SideRefusal {
  const char* name;
  std::string json;
  std::string key;
  std::string message;
};

void PrintTo(const SideRefusal& r, std::ostream* os) {
  *os << r.name;
}

class TwoSideRefusal : public ::testing::TestWithParam<SideRefusal> {};

TEST_P(TwoSideRefusal, IsRefusedNamingTheSectionAndKey) {
  const SideRefusal& r = GetParam();
  const auto p = ProfileFromJson(r.json, TerminalKind::Smoke);
  ASSERT_FALSE(p.ok()) << r.json;
  EXPECT_EQ(p.error().key, r.key);
  EXPECT_NE(p.error().message.Text().find(r.message), std::string::npos)
      << p.error().message.Text();
}

// Written by hand with at most one section. Leaving out lora is allowed, so the fault in nb is the
// one to be reported. In RepeatedKeyInSection remote_port is missing too, but that alone would
// only bring a default and a warning. FlatValueOnTwoSideKind uses a name that is unknown only
// because it stands outside a section.
INSTANTIATE_TEST_SUITE_P(
    SmokeFile, TwoSideRefusal,
    ::testing::Values(
        SideRefusal{"NoSection", "{\"kind\": \"smoke\", \"format_version\": 1}", "",
                    "没有 lora 或 nb 部分"},
        SideRefusal{"SectionNotObject",
                    "{\"kind\": \"smoke\", \"format_version\": 1, \"nb\": \"x\"}", "nb",
                    "类型不对"},
        SideRefusal{"FlatValueOnTwoSideKind",
                    "{\"kind\": \"smoke\", \"format_version\": 1, \"frequency\": \"434\"}",
                    "frequency", "未知的键"},
        SideRefusal{"ServerAddressThreeFields",
                    "{\"kind\": \"smoke\", \"format_version\": 1, \"nb\": {\"device_address\": "
                    "\"1\", \"server_address\": \"10.0.1\", \"remote_port\": \"80\"}}",
                    "nb.server_address", "不是 a.b.c.d"},
        SideRefusal{"ServerFieldAbove255",
                    "{\"kind\": \"smoke\", \"format_version\": 1, \"nb\": {\"device_address\": "
                    "\"1\", \"server_address\": \"10.0.1.256\", \"remote_port\": \"80\"}}",
                    "nb.server_address", "第4段超出范围"},
        SideRefusal{"PortAbove65535",
                    "{\"kind\": \"smoke\", \"format_version\": 1, \"nb\": {\"device_address\": "
                    "\"1\", \"server_address\": \"10.0.1.2\", \"remote_port\": \"65536\"}}",
                    "nb.remote_port", "配置文件的 nb.remote_port 超出范围"},
        SideRefusal{"RepeatedKeyInSection",
                    "{\"kind\": \"smoke\", \"format_version\": 1, \"nb\": {\"device_address\": "
                    "\"1\", \"server_address\": \"10.0.1.2\", \"device_address\": \"2\"}}",
                    "nb.device_address", "配置文件的 nb.device_address 出现了两次"},
        SideRefusal{"UnknownKeyInSection",
                    "{\"kind\": \"smoke\", \"format_version\": 1, \"nb\": {\"device_address\": "
                    "\"1\", \"server_address\": \"10.0.1.2\", \"remote_port\": \"80\", "
                    "\"apn\": \"x\"}}",
                    "nb.apn", "未知的键"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileJson, SwitchMustBeABoolean) {
  std::string json = ProfileToJson(SampleProfile(TerminalKind::Vibration));
  // alarm_on holds the only false in the sample's text; its five letters are replaced by the same
  // word in quotes. Text is accepted for numbers and combos, but not for a switch.
  json.replace(json.find("false"), 5, "\"false\"");
  const auto p = ProfileFromJson(json);
  ASSERT_FALSE(p.ok());
  EXPECT_EQ(p.error().key, "alarm_on");
}

TEST(ProfileJson, AngleProfileHasNoPower) {
  std::string json = ProfileToJson(SampleProfile(TerminalKind::Angle));
  // Makes sure the line spliced in below is the only power key, so the refusal is for an unknown
  // key and not for a repeated one.
  EXPECT_EQ(json.find("power"), std::string::npos);
  // Level7 would be a proper value on a kind that has the setting; here the key itself is what is
  // wrong.
  json.insert(json.find('\n') + 1, "  \"power\": \"Level7\",\n");
  const auto p = ProfileFromJson(json);
  ASSERT_FALSE(p.ok());
  EXPECT_EQ(p.error().key, "power");
}

TEST_F(ProfileFileTest, SaveWritesTheFileAndLeavesNoTemporary) {
  const fs::path path = dir_ / "line.json";
  const Profile p = SampleProfile(TerminalKind::Level);
  ASSERT_TRUE(SaveProfile(path.string(), p).ok());
  // The file holds the very text ProfileToJson gives, with nothing added.
  EXPECT_EQ(Text(path), ProfileToJson(p));
  // Exactly one entry in the folder: a temporary file left beside line.json would make it two.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  const auto back = LoadProfile(path.string(), TerminalKind::Level);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.value().profile, p);
}

TEST_F(ProfileFileTest, AnInvalidProfileIsNotSavedAndTheOldFileStays) {
  const fs::path path = dir_ / "line.json";
  // The stream is a temporary and closes at the end of the statement, so the old text is on disk
  // before the save is tried.
  std::ofstream(path) << "old";
  Profile p = SampleProfile(TerminalKind::Smoke);
  (*p.nb)["remote_port"] = "70000";
  const auto saved = SaveProfile(path.string(), p);
  ASSERT_FALSE(saved.ok());
  // 70000 is above the highest port, 65535, and the key is named as it would be in a file.
  EXPECT_EQ(saved.error().key, "nb.remote_port");
  // The old text is untouched and the folder still has its one entry, so the refusal leaves
  // neither a half-written file nor a temporary.
  EXPECT_EQ(Text(path), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// The folder no does not exist and saving does not create it, so the caller gets an error instead.
TEST_F(ProfileFileTest, SaveIntoAMissingFolderFailsWithAMessage) {
  const auto saved =
      SaveProfile((dir_ / "no" / "line.json").string(), SampleProfile(TerminalKind::Th));
  ASSERT_FALSE(saved.ok());
  EXPECT_NE(saved.error().message.Text().find("保存配置文件失败"), std::string::npos);
}

TEST_F(ProfileFileTest, UnreadableFileIsRefused) {
  const auto missing = LoadProfile((dir_ / "none.json").string());
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().message.Text().find("无法读取配置文件"), std::string::npos);
  // A folder can be named like a file but has no text to read, and it is refused as well.
  const auto folder = LoadProfile(dir_.string());
  ASSERT_FALSE(folder.ok());
}

TEST_F(ProfileFileTest, AFifoOrAnOversizedFileIsRefusedWithoutWaiting) {
  const fs::path fifo = dir_ / "fifo.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path big = dir_ / "big.json";
  // One byte over the limit. The content is only spaces, but the message expected is about the
  // size, not about bad JSON.
  std::ofstream(big) << std::string(kMaxProfileFileBytes + 1, ' ');
  struct Case {
    fs::path path;
    std::string message;
  };
  const Case cases[] = {
      {fifo, "无法读取配置文件 " + fifo.string() + "：这不是普通文件，而是命名管道(FIFO)"},
      {big, "无法读取配置文件 " + big.string() + "：文件超过 1 MB 的上限"},
  };
  for (const Case& c : cases) {
    // Opening a FIFO to read normally blocks until someone opens it to write, and here nobody
    // does. The load therefore runs under a limit of 30 s, and its result comes back as an exit
    // status: 0 for a refusal with exactly the expected message, 1 for anything else.
    const auto status = testing::ExitWithin(30s, [&] {
      const auto p = LoadProfile(c.path.string());
      return !p.ok() && p.error().message.Text() == c.message ? 0 : 1;
    });
    // A load that does not finish in time gives no status of 0, so it fails here instead of
    // hanging the whole run.
    EXPECT_EQ(status, std::optional<int>(0)) << c.message;
  }
  // The refused load must leave the FIFO in place.
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(ProfileFileTest, BrokenUtf8IsNotJson) {
  const fs::path path = dir_ / "bad.json";
  // The bytes ff and fe cannot occur in UTF-8. The text around them is well-formed JSON, so they
  // alone are the reason for the refusal.
  std::ofstream(path, std::ios::binary) << "{\"kind\": \"th\", \"name\": \"\xff\xfe\"}";
  const auto p = LoadProfile(path.string());
  ASSERT_FALSE(p.ok());
  EXPECT_NE(p.error().message.Text().find("不是有效的 JSON"), std::string::npos);
}

}  // namespace
}  // namespace tarnwick
