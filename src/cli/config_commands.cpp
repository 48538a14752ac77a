#include "config_commands.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <filesystem>
#include <memory>
#include <vector>

#include "decode/frame_reader.h"
#include "decode/version_text.h"
#include "effects_json.h"
#include "kind/kind_search.h"
#include "kind_finder.h"
#include "profile/profile_json.h"
#include "profile/read_back_values.h"
#include "profile/unit_list.h"
#include "profile/value_compare.h"
#include "protocol/field_check.h"
#include "protocol/side_encoder.h"
#include "several_ports.h"
#include "station/unit_commands.h"
#include "station/unit_setup.h"

namespace tarnwick::cli {
namespace {

struct WriteOptions {
  std::string profile;
  std::vector<std::string> sets;
  // Accepted as it was: reading the terminal first is what --set does anyway.
  bool merge = false;
  // The page's defaults under the --set values, rather than the terminal's current values.
  bool defaults = false;
};

// The sides a read or write covers: --side, else every side the kind has.
Result<std::vector<RadioSide>, ExitCode> Sides(const Invocation& run, Output& out) {
  if (run.options.Side()) {
    auto side = OneSide(run, out);
    if (!side.ok()) return side.error();
    return std::vector<RadioSide>{side.value()};
  }
  std::vector<RadioSide> sides;
  for (RadioSide side : {RadioSide::Lora, RadioSide::Nb}) {
    if (HasSide(run.options.Kind(), side)) sides.push_back(side);
  }
  return sides;
}

// `findKind`: no --kind was given, so the line is asked which kind it has.
ExitCode Probe(const Invocation& run, bool findKind) {
  Output out = OutputOf(run);
  Line line(run.stops, run.relay);
  if (auto failed = OpenLine(run, line, out)) return *failed;
  TerminalKind kind = run.options.Kind();
  std::optional<Reply> reply;
  if (findKind) {
    FoundKind found = FindKindOnLine(line, std::nullopt, run.options.Timeout());
    if (line.StopRequested()) return out.Fail(ExitCode::NoAnswer, "已中止: 查找终端类型");
    if (line.Lost()) return out.Fail(ExitCode::Port, "串口已断开: 查找终端类型");
    if (!found.kind) {
      return out.Fail(ExitCode::NoAnswer,
                      "终端无应答: " + NoKindOnPortMessage(run.options.port).Text(),
                      {{"port", run.options.port}});
    }
    kind = *found.kind;
    reply = std::move(found.version);
  }
  // A kind named by a report rather than a version reply is asked for its version now.
  if (!reply) {
    reply = line.Exchange(FrameTypeOf(kind), VersionCode(), std::nullopt, run.options.Timeout());
  }
  if (!reply) return NoAnswer(run, line, out, "连接终端");
  const FrameReader reader(reply->frame);
  const std::string version =
      ReplyText(reader.Payload(), reader.LengthByte(), VersionBufferOf(kind));
  out.Result({{"ok", true},
              {"command", "probe"},
              {"kind", KindName(kind)},
              {"port", run.options.port},
              {"version", version}},
             findKind ? std::string(KindName(kind)) + ": " + version : version);
  return ExitCode::Ok;
}

// Reads one side's configuration; nullopt when no answer came.
std::optional<FieldValues> ReadSide(const Invocation& run, Line& line, RadioSide side) {
  const TerminalKind kind = run.options.Kind();
  const auto reply =
      line.Exchange(FrameTypeOf(kind), ReadCode(side), std::nullopt, run.options.Timeout());
  if (!reply) return std::nullopt;
  const auto effects = DecodeFrame(reply->frame, reply->header, PageContext(kind));
  return ReadBackValues(kind, side, effects);
}

// `path` for the terminal on `port` of several: "profile.json" becomes "profile-COM5.json" (a
// device path's separators become '_'), so the ports' files do not overwrite each other.
std::string SavePathFor(const std::string& path, const std::string& port) {
  if (path.empty()) return path;
  std::string name;
  for (const char c : port) {
    name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
  }
  const std::filesystem::path given(path);
  std::filesystem::path named = given.parent_path() / given.stem();
  named += "-" + name;
  named += given.extension();
  return named.string();
}

ExitCode Read(const Invocation& run, const std::string& savePath) {
  Output out = OutputOf(run);
  auto sides = Sides(run, out);
  if (!sides.ok()) return sides.error();
  Line line(run.stops, run.relay);
  if (auto failed = OpenLine(run, line, out)) return *failed;
  const TerminalKind kind = run.options.Kind();
  nlohmann::json object{{"ok", true}, {"command", "read"}, {"kind", KindName(kind)}};
  std::string text;
  Profile profile;
  profile.kind = kind;
  profile.lora.reset();
  for (RadioSide side : sides.value()) {
    const auto values = ReadSide(run, line, side);
    if (!values) return NoAnswer(run, line, out, "读取" + std::string(SideName(side)) + "配置");
    profile.Section(side) = *values;
    object[std::string(SideName(side))] = ValuesJson(kind, side, *values);
    text += (text.empty() ? "" : "\n") + std::string(SideName(side)) + ":\n" + ValuesText(*values);
  }
  if (!savePath.empty()) {
    if (auto saved = SaveProfile(savePath, profile); !saved.ok()) {
      return out.Fail(ExitCode::Refused, saved.error().message.Text(),
                      {{"key", saved.error().key}});
    }
    object["saved"] = savePath;
  }
  out.Result(object, text);
  return ExitCode::Ok;
}

// "key=value" pairs in the order given; "lora.key" and "nb.key" pick a side.
Result<UnitValues, std::string> ParseSets(const std::vector<std::string>& sets, TerminalKind kind) {
  UnitValues values;
  for (const std::string& set : sets) {
    const auto eq = set.find('=');
    if (eq == std::string::npos || eq == 0) return "--set 需要 key=value: " + set;
    std::string key = set.substr(0, eq);
    std::string bare = key;
    std::vector<RadioSide> sides{RadioSide::Lora, RadioSide::Nb};
    for (RadioSide side : {RadioSide::Lora, RadioSide::Nb}) {
      const std::string prefix = std::string(SideName(side)) + ".";
      if (key.rfind(prefix, 0) == 0) {
        bare = key.substr(prefix.size());
        sides = {side};
      }
    }
    bool known = false;
    for (RadioSide side : sides) {
      const SettingField* field = FindField(kind, side, bare);
      if (field == nullptr) continue;
      known = true;
      // Typed here, so held to the range a refusal states: a read-back form the profile's own
      // check takes (-0000001) is refused; any other fault is named by that check.
      if (field->type != FieldType::Whole) continue;
      const std::string text = set.substr(eq + 1);
      const auto typed = CheckTypedWholeNumber(text, *field);
      if (const EncodeError* e = ErrorOf(typed); e && CheckWholeNumber(text, *field).ok()) {
        return "--set " + key + ": " + e->message.Text();
      }
    }
    if (!known) return "未知的设置项: " + key + " (" + std::string(KindName(kind)) + ")";
    values[key] = set.substr(eq + 1);
  }
  return values;
}

// The profile to write: a file, or the terminal's current values as `line` reads them (the
// page's defaults with --defaults, or without a line) with the --set values over them; only
// the chosen sides are kept. What the file lacked is told on standard error and added to
// `warnings`.
Result<Profile, ExitCode> BuildProfile(const Invocation& run, const WriteOptions& write,
                                       const std::vector<RadioSide>& sides, Line* line, Output& out,
                                       std::vector<std::string>& warnings) {
  const TerminalKind kind = run.options.Kind();
  Profile profile;
  if (!write.profile.empty()) {
    auto loaded = LoadProfile(write.profile, kind);
    if (!loaded.ok()) {
      return out.Fail(ExitCode::Usage, loaded.error().message.Text(),
                      {{"key", loaded.error().key}});
    }
    for (const CoreMessage& warning : loaded.value().warnings) {
      warnings.push_back(warning.Text());
      out.Warn(warnings.back());
    }
    profile = std::move(loaded).value().profile;
  } else {
    profile = DefaultProfile(kind);
  }
  for (RadioSide side : {RadioSide::Lora, RadioSide::Nb}) {
    if (std::find(sides.begin(), sides.end(), side) == sides.end()) profile.Section(side).reset();
  }
  if (line) {
    for (RadioSide side : HeldSides(profile)) {
      const auto current = ReadSide(run, *line, side);
      if (!current) return NoAnswer(run, *line, out, "读取当前配置");
      FieldValues merged = DefaultSection(kind, side);
      for (const auto& [key, value] : *current) merged[key] = value;
      profile.Section(side) = std::move(merged);
    }
  }
  auto sets = ParseSets(write.sets, kind);
  if (!sets.ok()) return out.Fail(ExitCode::Usage, sets.error());
  if (HeldSides(profile).empty()) return out.Fail(ExitCode::Usage, "配置中没有可写入的部分");
  auto applied = ApplyUnitValues(profile, sets.value());
  if (!applied.ok()) {
    return out.Fail(ExitCode::Usage, applied.error().message.Text(),
                    {{"key", applied.error().key}});
  }
  return std::move(applied).value();
}

ExitCode Write(const Invocation& run, const WriteOptions& write) {
  Output out = OutputOf(run);
  // Nothing to write is never taken to mean "write the defaults".
  if (write.profile.empty() && write.sets.empty() && !write.defaults) {
    return out.Fail(ExitCode::Usage, "write 需要 --set、--profile 或 --defaults");
  }
  if (!write.profile.empty() && write.merge) {
    return out.Fail(ExitCode::Usage, "--merge 不能与 --profile 一起使用");
  }
  if (write.defaults && write.merge) {
    return out.Fail(ExitCode::Usage, "--merge 不能与 --defaults 一起使用");
  }
  auto sides = Sides(run, out);
  if (!sides.ok()) return sides.error();
  // A file or the defaults are known before the port opens; the --set values alone are
  // checked over the defaults first. Either way bad input sends nothing.
  const bool fromTerminal = write.profile.empty() && !write.defaults;
  std::optional<Profile> profile;
  std::vector<std::string> warnings;
  {
    auto built = BuildProfile(run, write, sides.value(), nullptr, out, warnings);
    if (!built.ok()) return built.error();
    if (!fromTerminal) profile = std::move(built).value();
  }
  Line line(run.stops, run.relay);
  if (auto failed = OpenLine(run, line, out)) return *failed;
  if (!profile) {
    auto built = BuildProfile(run, write, sides.value(), &line, out, warnings);
    if (!built.ok()) return built.error();
    profile = std::move(built).value();
  }
  const TerminalKind kind = run.options.Kind();
  const std::uint8_t type = FrameTypeOf(kind);
  for (RadioSide side : HeldSides(*profile)) {
    const auto payload = EncodeSection(kind, side, *profile->Section(side));
    if (!payload.ok()) return out.Fail(ExitCode::Usage, payload.error().message.Text());
    const auto reply =
        line.Exchange(type, WriteCode(side), std::span<const std::uint8_t>(payload.value()),
                      run.options.Timeout());
    if (!reply) return NoAnswer(run, line, out, "写入" + std::string(SideName(side)) + "配置");
  }
  nlohmann::json object{{"command", "write"}, {"kind", KindName(kind)}};
  nlohmann::json differences = nlohmann::json::array();
  std::string text;
  for (RadioSide side : HeldSides(*profile)) {
    const auto values = ReadSide(run, line, side);
    if (!values) return NoAnswer(run, line, out, "回读" + std::string(SideName(side)) + "配置");
    const std::string name(SideName(side));
    object["written"][name] = ValuesJson(kind, side, *profile->Section(side));
    object["read"][name] = ValuesJson(kind, side, *values);
    for (const auto& d : CompareSection(kind, side, *profile->Section(side), *values)) {
      differences.push_back(
          {{"side", name}, {"key", d.key}, {"written", d.written}, {"read", d.readBack}});
      text += "  " + name + "." + d.key + ": 写入 " + d.written + ", 回读 " + d.readBack + "\n";
    }
  }
  const bool same = differences.empty();
  object["ok"] = same;
  object["differences"] = differences;
  object["warnings"] = warnings;
  out.Result(object,
             same ? "写入成功, 回读一致" : "回读不一致:\n" + text.substr(0, text.size() - 1));
  return same ? ExitCode::Ok : ExitCode::Refused;
}

}  // namespace

void AddConfigCommands(CLI::App& app, Invocation& run) {
  auto* probe = app.add_subcommand("probe", "连接终端, 显示其版本; 不给 --kind 时查出终端类型");
  AddCommonOptions(*probe, run.options);
  probe->callback([&run, probe] {
    const bool findKind = probe->count("--kind") == 0;
    run.result =
        OnEachPort(run, [findKind](const Invocation& one) { return Probe(one, findKind); });
  });

  auto savePath = std::make_shared<std::string>();
  auto* read = app.add_subcommand("read", "读取配置, 按名称列出每个设置");
  AddCommonOptions(*read, run.options);
  read->add_option("--save", *savePath, "把读到的配置存为配置文件");
  read->callback([&run, savePath] {
    run.result = OnEachPort(run, [savePath](const Invocation& one) {
      // Several terminals are not saved over each other: each port's file is named for it.
      return Read(one, one.tagged ? SavePathFor(*savePath, one.options.port) : *savePath);
    });
  });

  auto write = std::make_shared<WriteOptions>();
  auto* sub = app.add_subcommand("write", "写入配置, 回读并比较");
  AddCommonOptions(*sub, run.options);
  auto* file = sub->add_option("--profile", write->profile, "配置文件 (JSON)");
  auto* set =
      sub->add_option("--set", write->sets,
                      "key=value, 可重复; lora.key / nb.key 指定一侧; 先读终端, 只改给出的设置");
  file->excludes(set);
  sub->add_flag("--merge", write->merge, "未给出的设置取终端当前值 (默认)");
  auto* defaults =
      sub->add_flag("--defaults", write->defaults, "未给出的设置取页面默认值, 而非终端当前值");
  defaults->excludes(file);
  sub->callback([&run, write] {
    run.result = OnEachPort(run, [write](const Invocation& one) { return Write(one, *write); });
  });
}

}  // namespace tarnwick::cli
