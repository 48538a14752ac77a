// The command line.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "sim/options.h"

namespace tarnwick::sim {
namespace {

// Checks how a list of command-line arguments turns into simulator settings. Parsing yields either
// filled options or an error text, so tests assert that options is set before looking inside it,
// and refusals must leave it empty and give a reason. Durations come in as seconds or milliseconds
// and are compared as 10 ms ticks. The cases cover defaults, limits, options that depend on one
// another and the wording of errors.
ParsedOptions Parse(std::vector<std::string_view> args) {
  return ParseOptions(args);
}

TEST(Options, EverythingTogether) {
  const auto p = Parse({"--kind",
                        "level",
                        "--com",
                        "5",
                        "--address",
                        "0x75BCD15",
                        "--report-every",
                        "2.5",
                        "--alarm-every",
                        "0",
                        "--reply-kind",
                        "f3",
                        "--image-out",
                        "/tmp/x.bin",
                        "--final-result",
                        "00",
                        "--drop-reply",
                        "3",
                        "--drop-reply",
                        "7",
                        "--corrupt-sum",
                        "2",
                        "--split-reply",
                        "4",
                        "--garbage-every",
                        "10",
                        "--burst",
                        "--hangup-after",
                        "0.5",
                        "--trace",
                        "--signal",
                        "19",
                        "--upgrade-guard",
                        "a55a",
                        "--test-guard",
                        "TEST",
                        "--seed",
                        "9"});
  ASSERT_TRUE(p.options) << p.error;
  const SimOptions& o = *p.options;
  EXPECT_EQ(o.sim.kind, TerminalKind::Level);
  EXPECT_EQ(o.com, 5);
  // The address may be given in hexadecimal: 0x75BCD15 is 123456789.
  EXPECT_EQ(o.sim.terminal.address, 123456789u);
  // Seconds become ticks at 100 per second, so 2.5 gives 250. The garbage and hang-up times below
  // follow the same rule: 10 gives 1000 and 0.5 gives 50.
  EXPECT_EQ(o.sim.reportEveryTicks, 250);
  EXPECT_EQ(o.sim.alarmEvery, 0u);
  EXPECT_EQ(o.sim.nbReplyKind, NbReplyKind::F3);
  EXPECT_EQ(o.sim.imageOut, "/tmp/x.bin");
  EXPECT_EQ(o.sim.serialFinalResult, 0x00);
  // --drop-reply was given twice, and the values add up in a set instead of the last one winning.
  EXPECT_EQ(o.sim.faults.dropReply, (std::set<std::uint32_t>{3, 7}));
  EXPECT_EQ(o.sim.faults.corruptSum, (std::set<std::uint32_t>{2}));
  EXPECT_EQ(o.sim.faults.splitReply, (std::set<std::uint32_t>{4}));
  EXPECT_EQ(o.sim.faults.garbageEveryTicks, 1000);
  EXPECT_TRUE(o.sim.faults.burst);
  EXPECT_EQ(o.sim.faults.hangupAfterTicks, 50);
  EXPECT_TRUE(o.sim.trace);
  EXPECT_EQ(o.sim.terminal.signal, 19);
  // The two guards are read differently: a55a is taken as hex digits, two to a byte, while TEST is
  // taken as four characters.
  EXPECT_EQ(o.sim.terminal.upgradeGuard, (Bytes{0xA5, 0x5A}));
  EXPECT_EQ(o.sim.terminal.testGuard, (Bytes{'T', 'E', 'S', 'T'}));
  EXPECT_EQ(o.sim.terminal.seed, 9u);
}

TEST(Options, Defaults) {
  const auto p = Parse({"--kind", "th"});
  ASSERT_TRUE(p.options) << p.error;
  // These values apply when only the kind is given. A change to a default has to be made here as
  // well.
  EXPECT_EQ(p.options->sim.terminal.address, 12345u);
  EXPECT_EQ(p.options->sim.reportEveryTicks, 0);
  EXPECT_EQ(p.options->sim.speed, 9600);
  // With neither --com nor --device, both stay unset, and that alone is no error.
  EXPECT_FALSE(p.options->com);
  EXPECT_TRUE(p.options->device.empty());
  EXPECT_FALSE(p.options->sim.trace);
}

TEST(Options, NegativeAddressIsTwosComplement) {
  const auto p = Parse({"--kind", "th", "--address", "-2"});
  ASSERT_TRUE(p.options) << p.error;
  // The address is kept as 32 unsigned bits, so -2 becomes 4294967296 - 2, which is 0xFFFFFFFE.
  EXPECT_EQ(p.options->sim.terminal.address, 0xFFFFFFFEu);
}

TEST(Options, BadCommandLinesAreRefused) {
  // The first two lists lack a kind and the third names an unknown one. The rest start with a
  // valid kind, so what follows it must cause the refusal. Several sit just past a limit: 256 for
  // --com, 60001 for --answer-after, and 4294967296, one more than 32 bits can hold. The last list
  // gives both --com and --device, which exclude each other.
  const std::vector<std::vector<std::string_view>> bad = {
      {},
      {"--com", "3"},
      {"--kind", "pressure"},
      {"--kind", "th", "--com", "0"},
      {"--kind", "th", "--com", "256"},
      {"--kind", "th", "--com"},
      {"--kind", "th", "--speed", "9601"},
      {"--kind", "th", "--address", "4294967296"},
      {"--kind", "th", "--address", "12x"},
      {"--kind", "th", "--report-every", "-1"},
      {"--kind", "th", "--report-every", "soon"},
      {"--kind", "th", "--answer-after", "-10"},
      {"--kind", "th", "--answer-after", "60001"},
      {"--kind", "th", "--answer-after", "0.3"},
      {"--kind", "th", "--reply-kind", "f4"},
      {"--kind", "th", "--final-result", "100"},
      {"--kind", "th", "--drop-reply", "0"},
      {"--kind", "th", "--upgrade-guard", "A55"},
      {"--kind", "th", "--test-guard", "TES"},
      {"--kind", "th", "--frobnicate", "1"},
      {"--kind", "th", "--com", "3", "--device", "/dev/ttyUSB0"},
  };
  for (const auto& args : bad) {
    const auto p = Parse(args);
    // The arguments are joined so that a failure shows which list was wrongly accepted.
    std::string line;
    for (auto a : args) line += std::string(a) + " ";
    EXPECT_FALSE(p.options) << line;
    EXPECT_FALSE(p.error.empty()) << line;
  }
}

TEST(Options, AnswerAfterInMilliseconds) {
  struct Case {
    std::vector<std::string_view> extra;
    std::int64_t ticks;
  };
  // The first row passes no option and so pins the default of 300 ms, or 30 ticks. 25 ms is two
  // and a half ticks and rounds up to 3. 0 is accepted and means no delay.
  const Case cases[] = {
      {{}, 30},
      {{"--answer-after", "300"}, 30},
      {{"--answer-after", "0"}, 0},
      {{"--answer-after", "10"}, 1},
      {{"--answer-after", "25"}, 3},
      {{"--answer-after", "1000"}, 100},
  };
  for (const Case& c : cases) {
    std::vector<std::string_view> args = {"--kind", "smoke"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const auto p = Parse(args);
    ASSERT_TRUE(p.options) << p.error;
    // The value is shown only if the row has one, because extra[1] does not exist in the default
    // row.
    EXPECT_EQ(p.options->sim.answerAfterTicks, c.ticks) << (c.extra.empty() ? "" : c.extra[1]);
  }
}

// The simulator counts in 10 ms ticks: a duration of 1 to 9 ms would round to nothing and
// silently turn its feature off, so it is refused with a reason. 0 still means off.
TEST(Options, DurationsBelowOneTickAreRefused) {
  // --answer-after takes milliseconds and the others take seconds, so 0.005 is 5 ms. The 0.0099
  // row is 9.9 ms, nearer to one tick than to none, and is still refused: the limit applies to the
  // duration as given, not to the rounded tick count.
  const std::vector<std::vector<std::string_view>> refused = {
      {"--answer-after", "1"},      {"--answer-after", "9"},     {"--report-every", "0.001"},
      {"--report-every", "0.005"},  {"--report-every", "0.009"}, {"--garbage-every", "0.004"},
      {"--hangup-after", "0.0099"},
  };
  for (const auto& extra : refused) {
    std::vector<std::string_view> args = {"--kind", "th"};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto p = Parse(args);
    EXPECT_FALSE(p.options) << extra[0] << " " << extra[1];
    // The wording is matched too, so that a refusal for some other reason does not pass for this
    // one.
    EXPECT_NE(p.error.find("1 to 9 ms"), std::string::npos) << p.error;
  }
  const auto off =
      Parse({"--kind", "th", "--report-every", "0", "--garbage-every", "0", "--hangup-after", "0"});
  ASSERT_TRUE(off.options) << off.error;
  EXPECT_EQ(off.options->sim.reportEveryTicks, 0);
  // 0.01 s is exactly 10 ms, the smallest duration above zero that is accepted, and gives one
  // tick.
  const auto shortest = Parse({"--kind", "th", "--report-every", "0.01", "--answer-after", "10"});
  ASSERT_TRUE(shortest.options) << shortest.error;
  EXPECT_EQ(shortest.options->sim.reportEveryTicks, 1);
}

TEST(Options, ProductionLine) {
  const auto p = Parse({"--kind", "th", "--units", "5", "--swap-gap", "0.5", "--fail-unit", "3",
                        "--fail-unit", "5", "--unit-version", "2=TH-SIM V1.3.1"});
  ASSERT_TRUE(p.options) << p.error;
  const LineOptions& line = p.options->sim.line;
  EXPECT_EQ(line.units, 5u);
  EXPECT_EQ(line.swapGapTicks, 50);
  EXPECT_EQ(line.failUnits, (std::set<std::uint32_t>{3, 5}));
  // The text is split at the equals sign: the unit number 2 comes before it and the version,
  // spaces included, after it.
  EXPECT_EQ(line.unitVersions, (std::map<std::uint32_t, std::string>{{2, "TH-SIM V1.3.1"}}));

  const auto plain = Parse({"--kind", "th"});
  ASSERT_TRUE(plain.options) << plain.error;
  EXPECT_EQ(plain.options->sim.line.units, 0u) << "no line unless asked";
  // The gap has a default of 200 ticks, or 2 seconds, even when no line was asked for.
  EXPECT_EQ(plain.options->sim.line.swapGapTicks, 200);
  EXPECT_TRUE(plain.options->sim.line.failUnits.empty());

  // Without --units the single terminal counts as unit 1, so it can be told to fail. Any higher
  // number is refused, as the next test shows.
  const auto single = Parse({"--kind", "smoke", "--fail-unit", "1"});
  ASSERT_TRUE(single.options) << single.error;
  EXPECT_EQ(single.options->sim.line.failUnits, (std::set<std::uint32_t>{1}));
}

TEST(Options, BadProductionLinesAreRefusedWithAReason) {
  struct Case {
    std::vector<std::string_view> extra;
    const char* reason;
  };
  // Each row pairs arguments with a part of the expected error. A gap of 0 is refused here, unlike
  // other durations where 0 turns the feature off, and it gets its own message, apart from the one
  // for negative or unreadable values. Unit numbers are checked against the size of the line, so 6
  // fails on a line of 5. --unit-version needs a number before the equals sign and a text after
  // it.
  const Case cases[] = {
      {{"--units", "0"}, "--units: bad value"},
      {{"--units", "-2"}, "--units: bad value"},
      {{"--units", "many"}, "--units: bad value"},
      {{"--units", "5", "--swap-gap", "0"}, "--swap-gap: must be more than 0"},
      {{"--units", "5", "--swap-gap", "-1"}, "--swap-gap: bad value"},
      {{"--units", "5", "--swap-gap", "later"}, "--swap-gap: bad value"},
      {{"--units", "5", "--swap-gap", "0.005"}, "1 to 9 ms"},
      {{"--swap-gap", "1"}, "--swap-gap needs --units"},
      {{"--units", "5", "--fail-unit", "0"}, "--fail-unit: bad value"},
      {{"--units", "5", "--fail-unit", "6"}, "--fail-unit 6: the line has 5 units"},
      {{"--fail-unit", "2"}, "--fail-unit 2: without --units there is only unit 1"},
      {{"--units", "5", "--unit-version", "2"}, "--unit-version: bad value"},
      {{"--units", "5", "--unit-version", "=X"}, "--unit-version: bad value"},
      {{"--units", "5", "--unit-version", "2="}, "--unit-version: bad value"},
      {{"--units", "5", "--unit-version", "9=X"}, "--unit-version 9: the line has 5 units"},
  };
  for (const Case& c : cases) {
    std::vector<std::string_view> args = {"--kind", "th"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const auto p = Parse(args);
    EXPECT_FALSE(p.options) << c.reason;
    // The reason is looked for anywhere in the error, so words may be added around it without
    // breaking the test.
    EXPECT_NE(p.error.find(c.reason), std::string::npos) << p.error;
  }
}

TEST(Options, HelpNeedsNoKind) {
  const auto p = Parse({"--help"});
  // The kind is otherwise required, so the request for help has to be honoured even though it is
  // missing.
  ASSERT_TRUE(p.options);
  EXPECT_TRUE(p.options->help);
}

// --version alone asks for the program's version; with a text it stays the terminal's version.
TEST(Options, VersionWithoutTextIsTheProgramsVersion) {
  struct Case {
    std::vector<std::string_view> args;
    bool printVersion;
    std::string terminalVersion;
  };
  // In the second row --version is followed by --trace, which is taken as the next option and not
  // as the version text.
  const std::vector<Case> cases = {
      {{"--version"}, true, ""},
      {{"--kind", "th", "--version", "--trace"}, true, ""},
      {{"--kind", "th", "--version", "TH-V9"}, false, "TH-V9"},
  };
  for (const Case& c : cases) {
    const auto p = Parse(c.args);
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(p.options->printVersion, c.printVersion);
    // The terminal's version is compared only when a text was given; the other rows leave that
    // column blank as a filler, not as an expected value.
    if (!c.printVersion) {
      EXPECT_EQ(p.options->sim.terminal.version, c.terminalVersion);
    }
  }
}

}  // namespace
}  // namespace tarnwick::sim
