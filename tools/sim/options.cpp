/*
 * Turns the command line into a SimOptions or an error text, and holds the help text. ParseOptions
 * walks the arguments in order and hands numbers, durations and hex to small parsers that return
 * nullopt on bad input; it then puts the option's name in front of the message. Durations leave
 * here as counts of 10 ms ticks. Rules that involve several options wait until the last argument
 * is read.
 */
#include "sim/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "link/com_names.h"

namespace tarnwick::sim {
namespace {

// ParseOptions checks a range ending at 115200 before it searches this list, so a higher rate
// added here stays refused until that bound is raised too.
constexpr int kSpeeds[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

// Accepts decimal or 0x hex with an optional leading minus; both bounds are inclusive. The whole
// text must be used up: "12x", "-" and a bare "0x" give nullopt, and so does "+5", since
// from_chars takes no plus sign.
std::optional<long long> ParseInteger(std::string_view text, long long lo, long long hi) {
  if (text.empty()) return std::nullopt;
  int base = 10;
  bool negative = false;
  if (text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  unsigned long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The cap of 2^40 comes before the casts below, so neither the conversion to long long nor the
  // negation can overflow.
  if (ec != std::errc{} || end != text.data() + text.size() || value > (1ull << 40)) {
    return std::nullopt;
  }
  const long long v = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

// The simulator counts time in 10 ms ticks, so a duration of 1 to 9 ms cannot be honoured:
// rounding it to 0 would silently turn the feature off, so it is refused (0 keeps its meaning).
constexpr double kShortestSeconds = 1.0 / kTicksPerSecond;
constexpr const char* kTooShort =
    ": durations of 1 to 9 ms are not supported (the simulator "
    "counts in 10 ms steps: use 0 or at least 10 ms)";

// Separate from kTooShort because --swap-gap refuses 0, so its message must not offer it.
constexpr const char* kGapTooShort =
    ": durations of 1 to 9 ms are not supported (the simulator "
    "counts in 10 ms steps: use at least 10 ms)";

// Seconds, fractions allowed, as a count of 10 ms ticks.
std::optional<std::int64_t> ParseSeconds(std::string_view text, bool& tooShort) {
  const std::string s(text);
  char* end = nullptr;
  const double seconds = std::strtod(s.c_str(), &end);
  // The end check refuses trailing text such as "5s". NaN fails every comparison, so !(seconds >=
  // 0) catches it together with negative values, where seconds < 0 would let it through. The limit
  // of 365 days also refuses infinity and keeps the product below within the range of llround.
  if (s.empty() || end != s.c_str() + s.size() || !(seconds >= 0) || seconds > 86400.0 * 365) {
    return std::nullopt;
  }
  if (seconds > 0 && seconds < kShortestSeconds) {
    tooShort = true;
    return std::nullopt;
  }
  // Rounds to the nearest tick: 2.5 s gives 250, and 0.014 s gives 1.
  return static_cast<std::int64_t>(std::llround(seconds * kTicksPerSecond));
}

// `size` counts bytes, so the text must have exactly twice as many digits: "A1b2" with size 2
// gives A1 and B2. Each pair must be used up whole, which refuses a 0x prefix, because parsing
// "0x" stops at the x.
std::optional<Bytes> ParseHex(std::string_view text, std::size_t size) {
  if (text.size() != size * 2) return std::nullopt;
  Bytes out;
  for (std::size_t i = 0; i < size; ++i) {
    unsigned v = 0;
    const auto [end, ec] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, v, 16);
    if (ec != std::errc{} || end != text.data() + 2 * i + 2) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(v));
  }
  return out;
}

// Units named on the command line must come onto the line, or the option would do nothing.
std::string CheckLine(const LineOptions& line, bool haveSwapGap) {
  if (haveSwapGap && line.units == 0) return "--swap-gap needs --units";
  // Zero units means --units was not given, and the single terminal then counts as unit 1. With
  // --units 3, --fail-unit 3 passes and 4 is refused.
  const std::uint32_t last = line.units == 0 ? 1 : line.units;
  const std::string range = line.units == 0 ? std::string(": without --units there is only unit 1")
                                            : ": the line has " + std::to_string(last) + " units";
  for (std::uint32_t k : line.failUnits) {
    if (k > last) return "--fail-unit " + std::to_string(k) + range;
  }
  for (const auto& [k, text] : line.unitVersions) {
    if (k > last) return "--unit-version " + std::to_string(k) + range;
  }
  return {};
}

}  // namespace

// The defaults and limits quoted in this text are typed by hand, so a change to one in the code
// has to be repeated here.
std::string Usage() {
  return "usage: tarnwick-sim --kind " + KindKeyList() + R"( [options]

Plays one sensor terminal on a serial line, or a production line of them one
after another (--units). Without --device it creates a pseudo-terminal and
prints its device path as the first line on stdout.

line:
  --com N              also install the link comN in the ports folder
                       ($TARNWICK_PORTS_DIR, else ~/.config/tarnwick/ports), so the
                       tool opens it as COMN, in --demo mode too; the link is removed
                       on exit
  --device PATH        serve on this serial device instead (raw, 8N1)
  --speed N            line speed of --device, default 9600
terminal:
  --address N          terminal address (decimal or 0x hex), default 12345
  --version TEXT       version text of the terminal (LoRa side)
  --nb-version TEXT    version text of the NB-IoT side
  --signal N           fixed NB signal strength 0..255 (default: wanders 8..31)
  --upgrade-guard HEX  only act on enter-upgrade carrying these 2 bytes (4 hex digits)
  --test-guard TEXT    only act on tests carrying these 4 letters
  --seed N             seed of the simulated measurements and noise, default 1
  --answer-after MS    silence before a message from the tool counts as complete and
                       is answered, default 300 (as the real terminal); 0 answers on
                       the next 10 ms tick. Below 300 the silence kept before a reply
                       shrinks with it, so a benchmark sees the tool's own share
reports:
  --report-every S     an unasked report every S seconds (0 = off, default); when
                       reports come faster than the line carries them (one per 400 ms),
                       at most 8 wait and the oldest waiting one is dropped
  --alarm-every N      every Nth report is an alarm (0 = never, default 5)
firmware upgrade:
  --image-out PATH     write each verified image here
  --reply-kind ef|f3   NB collector reply kind, default ef
  --final-result HEX   result byte of the serial upgrade's final reply for a verified
                       image, default 01 (a firmware that fills it otherwise)
production line:
  --units N            a line of N units one after another, unit 1 on the line at
                       start; each unit has its own address (--address, then one
                       higher per unit) and a fresh factory configuration
  --swap-gap S         S seconds after a unit last answered (a repeat of the
                       command answered just before, a station's poll, does not
                       count) it is unplugged and answers nothing; S seconds later
                       the next unit is plugged in. After the last unit the line
                       stays silent. Default 2
  --fail-unit K        unit K (from 1) stores a network address one higher than
                       written (repeatable; without --units the one unit is unit 1)
  --unit-version K=TEXT  version text of unit K (LoRa side; others keep --version)
faults:
  --drop-reply N       do not send the Nth reply (repeatable)
  --corrupt-sum N      send the Nth reply with a wrong sum (repeatable)
  --split-reply N      send the Nth reply in two parts 500 ms apart (repeatable)
  --garbage-every S    a few random bytes every S seconds
  --burst              2 KB of random bytes once, a second after the first command
  --hangup-after S     close the line after S seconds and exit
diagnostics:
  --trace              every message in hex with its meaning on stderr, and the
                       units plugged in and unplugged
  --version            (without TEXT) print the program's version and exit
  --help
)";
}

// Stops at the first error. A single-value option given twice keeps the last value, while
// --fail-unit, --unit-version and the three reply faults add to what is already there.
ParsedOptions ParseOptions(std::span<const std::string_view> args) {
  SimOptions o;
  bool haveKind = false;
  // Records that the option was given at all, so CheckLine can refuse it without --units whatever
  // its value.
  bool haveSwapGap = false;
  auto fail = [](std::string why) { return ParsedOptions{std::nullopt, std::move(why)}; };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view flag = args[i];
    // Flags without a value.
    if (flag == "--help" || flag == "-h") {
      // The loop goes on, so a bad option later on the line is still reported instead of the help
      // being shown.
      o.help = true;
      continue;
    }
    if (flag == "--trace") {
      o.sim.trace = true;
      continue;
    }
    if (flag == "--burst") {
      o.sim.faults.burst = true;
      continue;
    }
    // Without a text after it, --version asks for the program's own version.
    if (flag == "--version" && (i + 1 >= args.size() || args[i + 1].starts_with("--"))) {
      // "--version --trace" ends up here, while "--version 2.1" goes on to the options with a
      // value. A terminal's version text therefore cannot begin with two dashes, though one dash
      // is accepted.
      o.printVersion = true;
      continue;
    }
    // An unknown option in last place also stops here, before its name is compared with the
    // options below, so the message names both causes.
    if (i + 1 >= args.size()) return fail(std::string(flag) + ": unknown option or missing value");
    // The next argument is taken whatever it looks like. That lets "--address -5" work, and makes
    // "--speed --trace" report "--trace" as a bad value.
    const std::string_view value = args[++i];
    auto bad = [&] {
      return fail(std::string(flag) + ": bad value \"" + std::string(value) + "\"");
    };
    // Starts false for each option. badDuration holds it by reference, so it must be called after
    // ParseSeconds has had the chance to set it.
    bool tooShort = false;
    auto badDuration = [&] { return tooShort ? fail(std::string(flag) + kTooShort) : bad(); };
    if (flag == "--kind") {
      const auto kind = KindFromName(value);
      if (!kind) return bad();
      o.sim.kind = *kind;
      haveKind = true;
    } else if (flag == "--com") {
      const auto n = ParseInteger(value, 1, kMaxComNumber);
      if (!n) return bad();
      o.com = static_cast<int>(*n);
    } else if (flag == "--device") {
      if (value.empty()) return bad();
      o.device = value;
    } else if (flag == "--speed") {
      const auto n = ParseInteger(value, 1, 115200);
      if (!n || std::find(std::begin(kSpeeds), std::end(kSpeeds), *n) == std::end(kSpeeds)) {
        return bad();
      }
      o.sim.speed = static_cast<int>(*n);
    } else if (flag == "--address") {
      // The range covers both the signed and the unsigned way to write 32 bits: -1 and 0xFFFFFFFF
      // store the same address.
      const auto n = ParseInteger(value, INT32_MIN, UINT32_MAX);
      if (!n) return bad();
      o.sim.terminal.address = static_cast<std::uint32_t>(*n);
    } else if (flag == "--version") {
      o.sim.terminal.version = value;
    } else if (flag == "--nb-version") {
      o.sim.terminal.nbVersion = value;
    } else if (flag == "--signal") {
      const auto n = ParseInteger(value, 0, 255);
      if (!n) return bad();
      o.sim.terminal.signal = static_cast<std::uint8_t>(*n);
    } else if (flag == "--upgrade-guard") {
      auto guard = ParseHex(value, 2);
      if (!guard) return bad();
      o.sim.terminal.upgradeGuard = std::move(guard);
    } else if (flag == "--test-guard") {
      if (value.size() != 4) return bad();
      o.sim.terminal.testGuard = Bytes(value.begin(), value.end());
    } else if (flag == "--seed") {
      const auto n = ParseInteger(value, 0, UINT32_MAX);
      if (!n) return bad();
      o.sim.terminal.seed = static_cast<std::uint32_t>(*n);
    } else if (flag == "--answer-after") {
      const auto ms = ParseInteger(value, 0, 60000);
      if (!ms) return bad();
      if (*ms > 0 && *ms < 10) return fail(std::string(flag) + kTooShort);
      // Rounds to the nearest tick, halves up: 14 ms gives 19 / 10 = 1 and 15 ms gives 20 / 10 =
      // 2. The check above leaves 0 as the only input that becomes 0 ticks.
      o.sim.answerAfterTicks = (*ms + 5) / 10;
    } else if (flag == "--report-every") {
      const auto ticks = ParseSeconds(value, tooShort);
      if (!ticks) return badDuration();
      o.sim.reportEveryTicks = *ticks;
    } else if (flag == "--alarm-every") {
      const auto n = ParseInteger(value, 0, UINT32_MAX);
      if (!n) return bad();
      o.sim.alarmEvery = static_cast<std::uint32_t>(*n);
    } else if (flag == "--image-out") {
      if (value.empty()) return bad();
      o.sim.imageOut = value;
    } else if (flag == "--reply-kind") {
      if (value == "ef") {
        o.sim.nbReplyKind = NbReplyKind::Ef;
      } else if (value == "f3") {
        o.sim.nbReplyKind = NbReplyKind::F3;
      } else {
        return bad();
      }
    } else if (flag == "--final-result") {
      const auto result = ParseHex(value, 1);
      if (!result) return bad();
      o.sim.serialFinalResult = result->front();
    } else if (flag == "--units") {
      const auto n = ParseInteger(value, 1, UINT32_MAX);
      if (!n) return bad();
      o.sim.line.units = static_cast<std::uint32_t>(*n);
    } else if (flag == "--swap-gap") {
      const auto ticks = ParseSeconds(value, tooShort);
      if (!ticks && tooShort) return fail(std::string(flag) + kGapTooShort);
      if (!ticks) return bad();
      // No gap would swap units faster than any station could notice.
      if (*ticks == 0) return fail(std::string(flag) + ": must be more than 0");
      o.sim.line.swapGapTicks = *ticks;
      haveSwapGap = true;
    } else if (flag == "--fail-unit") {
      const auto n = ParseInteger(value, 1, UINT32_MAX);
      if (!n) return bad();
      o.sim.line.failUnits.insert(static_cast<std::uint32_t>(*n));
    } else if (flag == "--unit-version") {
      const auto eq = value.find('=');
      // Without an equals sign, substr takes the whole text and the number may well parse, so the
      // next line has to test eq as well. Only the first sign splits: "3=a=b" gives unit 3 the
      // text "a=b", and "3=" is refused for its empty text.
      const auto n = ParseInteger(value.substr(0, eq), 1, UINT32_MAX);
      if (eq == std::string_view::npos || !n || eq + 1 == value.size()) return bad();
      o.sim.line.unitVersions[static_cast<std::uint32_t>(*n)] = std::string(value.substr(eq + 1));
    } else if (flag == "--drop-reply" || flag == "--corrupt-sum" || flag == "--split-reply") {
      const auto n = ParseInteger(value, 1, UINT32_MAX);
      if (!n) return bad();
      // One number may stand in several sets: in ShapeReply a drop wins, while corruption and
      // splitting are applied together.
      auto& set = flag == "--drop-reply"    ? o.sim.faults.dropReply
                  : flag == "--corrupt-sum" ? o.sim.faults.corruptSum
                                            : o.sim.faults.splitReply;
      set.insert(static_cast<std::uint32_t>(*n));
    } else if (flag == "--garbage-every") {
      const auto ticks = ParseSeconds(value, tooShort);
      if (!ticks) return badDuration();
      o.sim.faults.garbageEveryTicks = *ticks;
    } else if (flag == "--hangup-after") {
      const auto ticks = ParseSeconds(value, tooShort);
      if (!ticks) return badDuration();
      o.sim.faults.hangupAfterTicks = *ticks;
    } else {
      return fail(std::string(flag) + ": unknown option");
    }
  }
  // Comes before the checks below so that --help and --version work without --kind.
  if (o.help || o.printVersion) return {std::move(o), {}};
  if (!haveKind) return fail("--kind is required");
  if (o.com && !o.device.empty()) {
    // The link would point the tool at the same device the simulator holds open.
    return fail("--com and --device do not go together");
  }
  // Has to wait until here because --units may follow the options it limits, as in "--fail-unit 2
  // --units 3".
  if (std::string why = CheckLine(o.sim.line, haveSwapGap); !why.empty()) return fail(why);
  return {std::move(o), {}};
}

}  // namespace tarnwick::sim
