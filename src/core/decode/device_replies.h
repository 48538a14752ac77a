#pragma once
// Replies that carry no configuration: version texts (the connect handshake among them), the
// NB signal strength and the write confirmation that advances the node address.
#include <cstdint>
#include <vector>

#include "decode/decoder.h"
#include "decode/frame_reader.h"
#include "text/translate_noop.h"

namespace tarnwick {

// The connect handshake's log lines: the first as it is, the second with the version the
// terminal sent (data, never translated) for %1.
inline constexpr char kConnectedLogText[] = QT_TRANSLATE_NOOP("core", "<成功连接到设备....");
inline constexpr char kVersionLogFormat[] = QT_TRANSLATE_NOOP("core", "<当前设备版本号:%1");

// 0xB0, 0xB1, 0xB2 / 0xE3: two log lines, the version into the visible page's field, then the
// page of the frame type is shown.
void AppendConnectVersion(std::uint8_t type, const FrameReader& frame, const DecodeContext& context,
                          std::vector<Effect>& out);

// 0xB1/0xD3, 0xB3/0xE3, 0xB3/0xD3, 0xB5/0xE3: the text into that page's version field.
void AppendVersionText(std::uint8_t type, std::uint8_t code, const FrameReader& frame,
                       std::vector<Effect>& out);

// 0xB1/0xD6: payload byte 0 into the smoke page's version/signal field.
void AppendNbSignal(const FrameReader& frame, std::vector<Effect>& out);

// 0xB0/0xE1: with "加1" checked the node address field moves on to the next terminal.
void AppendHumidityWriteConfirmation(const DecodeContext& context, std::vector<Effect>& out);

}  // namespace tarnwick
