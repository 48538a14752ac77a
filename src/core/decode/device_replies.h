#pragma once
// Replies that carry no configuration: version texts (the connect handshake among them), the
// NB signal strength and the write confirmation that advances the node address.
#include <cstdint>
#include <vector>

#include "decode/decoder.h"
#include "decode/frame_reader.h"
#include "kind/terminal_kind.h"
#include "text/translate_noop.h"

namespace tarnwick {

// The connect handshake's log lines: the first as it is, the second with the version the
// terminal sent (data, never translated) for %1.
inline constexpr char kConnectedLogText[] = QT_TRANSLATE_NOOP("core", "<成功连接到设备....");
inline constexpr char kVersionLogFormat[] = QT_TRANSLATE_NOOP("core", "<当前设备版本号:%1");

// The answer of `kind` to the connect probe: two log lines, the version into the visible page's
// field, then the kind's page is shown.
void AppendConnectVersion(TerminalKind kind, const FrameReader& frame, const DecodeContext& context,
                          std::vector<Effect>& out);

// A version text, read with the kind's text buffer, into the version field of `side` of its page.
void AppendVersionText(TerminalKind kind, RadioSide side, const FrameReader& frame,
                       std::vector<Effect>& out);

// Payload byte 0 into the field of `page` that shows the NB signal strength.
void AppendNbSignal(Page page, const FrameReader& frame, std::vector<Effect>& out);

// A write confirmation: with "加1" checked the node address field of `page` moves on to the
// next terminal.
void AppendWriteAddOne(Page page, const DecodeContext& context, std::vector<Effect>& out);

}  // namespace tarnwick
