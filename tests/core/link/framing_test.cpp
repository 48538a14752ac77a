#include "link/framing.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarnwick {
namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kVersionProbe{0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB0, 0xE3, 0x01, 0x00, 0xEE, 0x16};

// Records what the framing hands out.
struct Recorder {
  struct Frame {
    Bytes bytes;
    std::uint8_t type, code;
  };
  std::vector<Frame> frames;
  std::vector<std::pair<Bytes, std::uint8_t>> serial, nb;
  bool serialVisible = false, nbVisible = false;

  FrameReceivers Receivers() {
    FrameReceivers r;
    r.onFrame = [this](std::span<const std::uint8_t> f, FrameHeader h) {
      frames.push_back({Bytes(f.begin(), f.end()), h.type, h.code});
    };
    r.serialUpgradeVisible = [this] { return serialVisible; };
    r.onSerialUpgrade = [this](std::span<const std::uint8_t> m, std::uint8_t c) {
      serial.emplace_back(Bytes(m.begin(), m.end()), c);
    };
    r.nbUpgradeVisible = [this] { return nbVisible; };
    r.onNbUpgrade = [this](std::span<const std::uint8_t> m, std::uint8_t c) {
      nb.emplace_back(Bytes(m.begin(), m.end()), c);
    };
    return r;
  }
};

class FramingTest : public testing::Test {
 protected:
  void Feed(const Bytes& bytes) {
    for (std::uint8_t b : bytes) framing.OnByte(b);
  }
  void Ticks(int n) {
    const FrameReceivers r = recorder.Receivers();
    for (int i = 0; i < n; ++i) framing.Tick(r);
  }
  ReceiveFraming framing;
  Recorder recorder;
};

TEST_F(FramingTest, StartsIdle) {
  EXPECT_EQ(framing.IdleCounter(), -1);
  EXPECT_EQ(framing.WriteIndex(), 0u);
  Ticks(100);
  EXPECT_TRUE(recorder.frames.empty());
}

TEST_F(FramingTest, ClosesOnThe30thQuietTickThenResets) {
  Feed(kVersionProbe);
  Ticks(29);
  EXPECT_TRUE(recorder.frames.empty());
  EXPECT_EQ(framing.IdleCounter(), 29);
  Ticks(1);
  ASSERT_EQ(recorder.frames.size(), 1u);
  EXPECT_EQ(recorder.frames[0].bytes, kVersionProbe);
  EXPECT_EQ(recorder.frames[0].type, 0xB0);
  EXPECT_EQ(recorder.frames[0].code, 0xE3);
  EXPECT_EQ(framing.WriteIndex(), 0u);
  EXPECT_EQ(framing.IdleCounter(), -1);
  Ticks(100);
  EXPECT_EQ(recorder.frames.size(), 1u);
}

TEST_F(FramingTest, GapsUnder30TicksJoinAGapOf30Splits) {
  Feed(Bytes(kVersionProbe.begin(), kVersionProbe.begin() + 5));
  Ticks(29);
  Feed(Bytes(kVersionProbe.begin() + 5, kVersionProbe.end()));
  Ticks(30);
  ASSERT_EQ(recorder.frames.size(), 1u);
  EXPECT_EQ(recorder.frames[0].bytes, kVersionProbe);

  recorder.frames.clear();
  Feed(Bytes(kVersionProbe.begin(), kVersionProbe.begin() + 5));
  Ticks(30);
  Feed(Bytes(kVersionProbe.begin() + 5, kVersionProbe.end()));
  Ticks(30);
  EXPECT_TRUE(recorder.frames.empty());  // neither half is a frame
}

TEST_F(FramingTest, TwoFrames100msApartFormOne22ByteMessage) {
  Feed(kVersionProbe);
  Ticks(10);
  Feed(kVersionProbe);
  Ticks(30);
  // The sum of the first 20 bytes is compared with byte 21, which is 0xEE: no notification.
  EXPECT_TRUE(recorder.frames.empty());
  EXPECT_EQ(framing.WriteIndex(), 0u);
}

TEST_F(FramingTest, SerialUpgradeReplyReachesOnlyAVisibleDialog) {
  Bytes reply{0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xB4, 0x05, 0x00, 0x01, 0x01, 0x0A};
  Feed(reply);
  Ticks(30);
  EXPECT_TRUE(recorder.serial.empty());

  recorder.serialVisible = true;
  Feed(reply);
  Ticks(30);
  ASSERT_EQ(recorder.serial.size(), 1u);
  EXPECT_EQ(recorder.serial[0].second, 0x05);
  EXPECT_EQ(recorder.serial[0].first, reply);
  EXPECT_TRUE(recorder.nb.empty());
  EXPECT_TRUE(recorder.frames.empty());
}

TEST_F(FramingTest, NbUpgradeReplyReachesOnlyAVisibleDialog) {
  Bytes reply{0xFA, 0x00, 'A', 'C', 'K', 0x0D};
  recorder.serialVisible = true;
  Feed(reply);
  Ticks(30);
  EXPECT_TRUE(recorder.nb.empty());

  recorder.nbVisible = true;
  Feed(reply);
  Ticks(30);
  ASSERT_EQ(recorder.nb.size(), 1u);
  EXPECT_EQ(recorder.nb[0].second, 'A');
  EXPECT_TRUE(recorder.serial.empty());
}

TEST_F(FramingTest, ShortUpgradeReplyGivesZeroCodeInsteadOfReadingPastIt) {
  recorder.serialVisible = true;
  Feed({0x5E, 0x0A});
  Ticks(30);
  ASSERT_EQ(recorder.serial.size(), 1u);
  EXPECT_EQ(recorder.serial[0].second, 0);
}

TEST_F(FramingTest, Exactly1024BytesWrapToAnEmptyMessage) {
  recorder.serialVisible = recorder.nbVisible = true;
  Feed(Bytes(1024, 0x5E));
  EXPECT_EQ(framing.WriteIndex(), 0u);
  Ticks(30);
  EXPECT_TRUE(recorder.frames.empty());
  EXPECT_TRUE(recorder.serial.empty());
  EXPECT_EQ(framing.IdleCounter(), -1);
}

TEST_F(FramingTest, OverlongBurstKeepsTheNewestBytesAtTheStart) {
  Bytes burst(1024, 0x00);
  Feed(burst);
  Feed(kVersionProbe);  // wraps: overwrites the start of the buffer
  Ticks(30);
  ASSERT_EQ(recorder.frames.size(), 1u);
  EXPECT_EQ(recorder.frames[0].bytes, kVersionProbe);
}

TEST_F(FramingTest, LengthIsTakenModulo256ForTheCheck) {
  // 256 + 11 bytes: the check sees the first 11, which are a valid frame.
  Bytes message = kVersionProbe;
  message.resize(256 + kVersionProbe.size(), 0x00);
  Feed(message);
  Ticks(30);
  ASSERT_EQ(recorder.frames.size(), 1u);
  EXPECT_EQ(recorder.frames[0].bytes.size(), kVersionProbe.size());

  recorder.frames.clear();
  Feed(Bytes(256, 0x5E));  // checked length 0: nothing, and nothing read outside
  Ticks(30);
  EXPECT_TRUE(recorder.frames.empty());
}

TEST_F(FramingTest, BytesArrivingDuringDispatchStartTheNextMessage) {
  FrameReceivers r = recorder.Receivers();
  const auto record = r.onFrame;
  r.onFrame = [&](std::span<const std::uint8_t> f, FrameHeader h) {
    record(f, h);
    // The receive thread stores the next reply while the decoder still runs.
    Feed(kVersionProbe);
  };
  Feed(kVersionProbe);
  for (int i = 0; i < 30; ++i) framing.Tick(r);
  ASSERT_EQ(recorder.frames.size(), 1u);
  EXPECT_EQ(framing.WriteIndex(), kVersionProbe.size());
  EXPECT_EQ(framing.IdleCounter(), 0);
  for (int i = 0; i < 30; ++i) framing.Tick(r);
  ASSERT_EQ(recorder.frames.size(), 2u);
  EXPECT_EQ(recorder.frames[1].bytes, kVersionProbe);
}

// A read of any size stores exactly what the same bytes one at a time would, wrap included.
class FramingReadSizeTest : public testing::TestWithParam<std::size_t> {};

TEST_P(FramingReadSizeTest, ChunkedReadsMatchByteByByte) {
  Bytes stream(2100);
  for (std::size_t i = 0; i < stream.size(); ++i) stream[i] = static_cast<std::uint8_t>(i * 7);
  auto closedMessage = [&](std::size_t chunk) {
    ReceiveFraming framing;
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
      const std::size_t n = std::min(chunk, stream.size() - at);
      framing.OnBytes(std::span<const std::uint8_t>(stream).subspan(at, n));
    }
    Bytes message;
    FrameReceivers r;
    r.onMessage = [&](std::span<const std::uint8_t> m) { message.assign(m.begin(), m.end()); };
    for (int i = 0; i < kQuietTicks; ++i) framing.Tick(r);
    return message;
  };
  const Bytes expected = closedMessage(1);
  EXPECT_EQ(expected.size(), 2100u % kReceiveBufferSize);
  EXPECT_EQ(closedMessage(GetParam()), expected);
}

INSTANTIATE_TEST_SUITE_P(ReadSizes, FramingReadSizeTest,
                         testing::Values(2, 16, 1023, 1024, 1025, 2100));

TEST(FramingReads, EmptyReadOpensNoMessage) {
  ReceiveFraming framing;
  framing.OnBytes({});
  EXPECT_EQ(framing.IdleCounter(), -1);
}

}  // namespace
}  // namespace tarnwick
