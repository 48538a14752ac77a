/*
 * Checks how a stream of received bytes is cut into messages and handed to receivers. Bytes enter
 * through OnByte or OnBytes and collect in a buffer; Tick closes a message, either at once because
 * its content proves it whole or after a quiet spell, and calls the receivers that fit. Recorder
 * stands in for the window and its two upgrade dialogs. The first groups of tests count ticks,
 * while the FramingClockTest group passes explicit times to both calls. The later groups cover
 * several frames or replies that arrive within one message.
 */
#include "link/framing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "upgrade/memory_image_source.h"
#include "upgrade/nb_packets.h"
#include "upgrade/nb_upgrade.h"

namespace tarnwick {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Eleven bytes with the length at index 7 and the sum at index 9; the damage tests below rely on
// these positions.
const Bytes kVersionProbe{0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB0, 0xE3, 0x01, 0x00, 0xEE, 0x16};

// Records what the framing hands out.
struct Recorder {
  // The bytes are copied because the callback receives a span, which does not own them.
  struct Frame {
    Bytes bytes;
    std::uint8_t type, code;
  };
  std::vector<Frame> frames;
  std::vector<std::pair<Bytes, std::uint8_t>> serial, nb;
  // The receivers read these flags when they are asked, so a test can show or hide a dialog
  // between two messages without building new receivers.
  bool serialVisible = false, nbVisible = false;

  // The callbacks hold a pointer to this object, so the Recorder must stay in place and outlive
  // the receivers made from it.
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
  // A tick without a time stands for 10 ms, so 30 ticks make up the 300 ms of silence that close a
  // message.
  void Ticks(int n) {
    const FrameReceivers r = recorder.Receivers();
    for (int i = 0; i < n; ++i) framing.Tick(r);
  }
  ReceiveFraming framing;
  Recorder recorder;
};

TEST_F(FramingTest, StartsIdle) {
  EXPECT_FALSE(framing.Gathering());
  EXPECT_EQ(framing.WriteIndex(), 0u);
  Ticks(100);
  EXPECT_TRUE(recorder.frames.empty());
}

TEST_F(FramingTest, CompleteFrameClosesOnTheNextTickThenResets) {
  Feed(kVersionProbe);
  Ticks(1);
  ASSERT_EQ(recorder.frames.size(), 1u);
  EXPECT_EQ(recorder.frames[0].bytes, kVersionProbe);
  EXPECT_EQ(recorder.frames[0].type, 0xB0);
  EXPECT_EQ(recorder.frames[0].code, 0xE3);
  EXPECT_EQ(framing.WriteIndex(), 0u);
  EXPECT_FALSE(framing.Gathering());
  // Further ticks must not hand out the same frame again.
  Ticks(100);
  EXPECT_EQ(recorder.frames.size(), 1u);
}

TEST_F(FramingTest, GapsUnder30TicksJoinAGapOf30Splits) {
  Feed(Bytes(kVersionProbe.begin(), kVersionProbe.begin() + 5));
  // One tick short of the limit, so the message is still open and the remaining six bytes join it.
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
  // Both halves are given up as they close, 5 and then 6 bytes, which adds up to the 11 of the
  // frame.
  EXPECT_EQ(framing.DroppedBytes(), kVersionProbe.size());
}

TEST_F(FramingTest, TwoFrames100msApartAreEachHandled) {
  Feed(kVersionProbe);
  // The first of these ticks already closes the first frame, so the second one starts in an empty
  // buffer.
  Ticks(10);
  Feed(kVersionProbe);
  Ticks(30);
  ASSERT_EQ(recorder.frames.size(), 2u);
  EXPECT_EQ(recorder.frames[1].bytes, kVersionProbe);
  EXPECT_EQ(framing.WriteIndex(), 0u);
}

TEST_F(FramingTest, SerialUpgradeReplyReachesOnlyAVisibleDialog) {
  // There is no CRC before the 0A, so nothing proves this reply whole and it closes by silence.
  Bytes reply{0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xB4, 0x05, 0x00, 0x01, 0x01, 0x0A};
  Feed(reply);
  Ticks(30);
  EXPECT_TRUE(recorder.serial.empty());

  recorder.serialVisible = true;
  Feed(reply);
  Ticks(30);
  // One entry after two identical replies: the one that came while the dialog was hidden is gone
  // and is not kept for later.
  ASSERT_EQ(recorder.serial.size(), 1u);
  // The code handed over is the byte at index 8 of the reply.
  EXPECT_EQ(recorder.serial[0].second, 0x05);
  EXPECT_EQ(recorder.serial[0].first, reply);
  EXPECT_TRUE(recorder.nb.empty());
  EXPECT_TRUE(recorder.frames.empty());
}

TEST_F(FramingTest, NbUpgradeReplyReachesOnlyAVisibleDialog) {
  Bytes reply{0xFA, 0x00, 'A', 'C', 'K', 0x0D};
  // The visible serial dialog must not receive an NB reply; the first byte FA and the last byte 0D
  // mark it as one.
  recorder.serialVisible = true;
  Feed(reply);
  Ticks(30);
  EXPECT_TRUE(recorder.nb.empty());

  recorder.nbVisible = true;
  Feed(reply);
  Ticks(30);
  ASSERT_EQ(recorder.nb.size(), 1u);
  // For an NB reply the code is the byte at index 2.
  EXPECT_EQ(recorder.nb[0].second, 'A');
  EXPECT_TRUE(recorder.serial.empty());
}

TEST_F(FramingTest, ShortUpgradeReplyGivesZeroCodeInsteadOfReadingPastIt) {
  recorder.serialVisible = true;
  // Two bytes have the start and end of a serial reply but nothing at index 8, where the code
  // would be.
  Feed({0x5E, 0x0A});
  Ticks(30);
  ASSERT_EQ(recorder.serial.size(), 1u);
  EXPECT_EQ(recorder.serial[0].second, 0);
}

TEST_F(FramingTest, Exactly1024BytesWrapToAnEmptyMessage) {
  recorder.serialVisible = recorder.nbVisible = true;
  Feed(Bytes(1024, 0x5E));
  // The buffer holds 1024 bytes, so the last one moves the write index back to 0. When silence
  // closes the message its length is therefore 0 and no receiver gets anything.
  EXPECT_EQ(framing.WriteIndex(), 0u);
  Ticks(30);
  EXPECT_TRUE(recorder.frames.empty());
  EXPECT_TRUE(recorder.serial.empty());
  EXPECT_FALSE(framing.Gathering());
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
  // 267 bytes in all, and 267 modulo 256 is 11, exactly the length of the frame at the front.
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
  // The original callback is copied first, because the next line replaces the member it was stored
  // in.
  const auto record = r.onFrame;
  r.onFrame = [&](std::span<const std::uint8_t> f, FrameHeader h) {
    record(f, h);
    // The receive thread stores the next reply while the decoder still runs.
    Feed(kVersionProbe);
  };
  Feed(kVersionProbe);
  framing.Tick(r);
  ASSERT_EQ(recorder.frames.size(), 1u);
  // The bytes that came during the callback are kept as a new message. For this the framing must
  // be done with its own state before it calls a receiver; a reset afterwards would lose them.
  EXPECT_EQ(framing.WriteIndex(), kVersionProbe.size());
  EXPECT_TRUE(framing.Gathering());
  // This tick delivers the second frame and feeds a third, which stays in the buffer.
  framing.Tick(r);
  ASSERT_EQ(recorder.frames.size(), 2u);
  EXPECT_EQ(recorder.frames[1].bytes, kVersionProbe);
}

// A read of any size stores exactly what the same bytes one at a time would, wrap included.
class FramingReadSizeTest : public testing::TestWithParam<std::size_t> {};

TEST_P(FramingReadSizeTest, ChunkedReadsMatchByteByByte) {
  Bytes stream(2100);
  for (std::size_t i = 0; i < stream.size(); ++i) stream[i] = static_cast<std::uint8_t>(i * 7);
  // Returns the message that closed last, read in steps of the given size by a framing of its own,
  // so the runs share no state.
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
  // Steps of one byte are the reference for the other sizes.
  const Bytes expected = closedMessage(1);
  // 2100 bytes wrap twice and leave 2100 - 2048 = 52 in the buffer.
  EXPECT_EQ(expected.size(), 2100u % kReceiveBufferSize);
  EXPECT_EQ(closedMessage(GetParam()), expected);
}

// 1023, 1024 and 1025 lie around the buffer size, and 2100 passes the whole stream in one read
// that wraps twice.
INSTANTIATE_TEST_SUITE_P(ReadSizes, FramingReadSizeTest,
                         testing::Values(2, 16, 1023, 1024, 1025, 2100));

TEST(FramingReads, EmptyReadOpensNoMessage) {
  ReceiveFraming framing;
  framing.OnBytes({});
  // If an empty read opened a message, silence would later close one without any bytes.
  EXPECT_FALSE(framing.Gathering());
}

// A device frame from a terminal with the given code and payload.
Bytes Frame(std::uint8_t code, const Bytes& payload = {0x00}) {
  // The payload size is cut to one byte, so payloads must stay below 256 bytes.
  Bytes f{0x5E, 0x00, 0x00, 0x30, 0x39, 0xB0, code, static_cast<std::uint8_t>(payload.size())};
  f.insert(f.end(), payload.begin(), payload.end());
  // The sum covers all bytes before it, the start byte included, so it is added after the payload
  // and before the end byte. For Frame(1) these are 5E, 30, 39, B0, 01, 01 and 00, which add up to
  // 179, so the sum byte is 79.
  f.push_back(Sum8(f));
  f.push_back(0x16);
  return f;
}

// A serial-upgrade block reply as a terminal sends it: result 01, CRC of that byte, 0A.
const Bytes kSerialReply{0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xB4,
                         0x05, 0x00, 0x01, 0x01, 0x80, 0x7E, 0x0A};

// Flips a single bit in a copy. On kVersionProbe index 9 is the sum, which goes from EE to AE, and
// index 7 is the length, which goes from 01 to 41, far more than the bytes that follow.
Bytes Damaged(Bytes bytes, std::size_t at) {
  bytes[at] ^= 0x40;
  return bytes;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

struct CloseCase {
  const char* name;
  Bytes bytes;
  int closingTick;  // 1: at once, by its content; 30: by silence
  std::size_t frames;
  std::size_t serialReplies;
};

class FramingCloseTest : public testing::TestWithParam<CloseCase> {};

TEST_P(FramingCloseTest, ClosesByContentOrBySilence) {
  const CloseCase& c = GetParam();
  ReceiveFraming framing;
  Recorder recorder;
  recorder.serialVisible = recorder.nbVisible = true;
  int closed = 0;
  FrameReceivers r = recorder.Receivers();
  // Counts closed messages whether or not a receiver takes their content, so a damaged message
  // that nobody gets still shows when it closed.
  r.onMessage = [&](std::span<const std::uint8_t>) { ++closed; };
  framing.OnBytes(c.bytes);
  // None of the ticks before the expected one may close the message; for a closing tick of 1 this
  // loop does not run.
  for (int tick = 1; tick < c.closingTick; ++tick) {
    framing.Tick(r);
    ASSERT_EQ(closed, 0) << "closed early on tick " << tick;
  }
  framing.Tick(r);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(recorder.frames.size(), c.frames);
  EXPECT_EQ(recorder.serial.size(), c.serialReplies);
  EXPECT_FALSE(framing.Gathering());
}

// Proof decides when a message closes, not always who gets it. A frame with a wrong sum waits for
// silence and is then discarded, while a serial reply with a wrong CRC or length also waits but
// still reaches the dialog.
INSTANTIATE_TEST_SUITE_P(
    Messages, FramingCloseTest,
    testing::Values(CloseCase{"CompleteFrame", kVersionProbe, 1, 1, 0},
                    CloseCase{"FrameWithEmptyPayload", Frame(0xE1, {}), 1, 1, 0},
                    CloseCase{"FrameWithLongPayload", Frame(0xE1, Bytes(200, 0x33)), 1, 1, 0},
                    CloseCase{"WrongSum", Damaged(kVersionProbe, 9), 30, 0, 0},
                    CloseCase{"MissingEndByte",
                              Bytes(kVersionProbe.begin(), kVersionProbe.end() - 1), 30, 0, 0},
                    CloseCase{"LengthByteBeyondTheBytes", Damaged(kVersionProbe, 7), 30, 0, 0},
                    CloseCase{"CompleteSerialReply", kSerialReply, 1, 0, 1},
                    CloseCase{"SerialReplyWithWrongCrc", Damaged(kSerialReply, 12), 30, 0, 1},
                    CloseCase{"SerialReplyWithWrongLength", Damaged(kSerialReply, 10), 30, 0, 1},
                    CloseCase{"NbReplyHasNoProof", Bytes{0xFA, 0x00, 'A', 'C', 'K', 0x0D}, 30, 0,
                              0}),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// Frames written back to back in one burst are each handled, in order, on the next tick.
class FramingBackToBackTest : public testing::TestWithParam<int> {};

TEST_P(FramingBackToBackTest, EachFrameIsHandledInOrder) {
  ReceiveFraming framing;
  Recorder recorder;
  Bytes burst;
  for (int i = 0; i < GetParam(); ++i) {
    // The code is the position in the burst, which lets the test check the order, and the payload
    // grows by one byte per frame so that the lengths differ. Ten frames take 11 to 20 bytes, 155
    // in all.
    const Bytes f = Frame(static_cast<std::uint8_t>(i), Bytes(static_cast<std::size_t>(i) + 1, 7));
    burst.insert(burst.end(), f.begin(), f.end());
  }
  framing.OnBytes(burst);
  const FrameReceivers r = recorder.Receivers();
  framing.Tick(r);
  ASSERT_EQ(recorder.frames.size(), static_cast<std::size_t>(GetParam()));
  for (int i = 0; i < GetParam(); ++i) EXPECT_EQ(recorder.frames[i].code, i);
  EXPECT_EQ(framing.WriteIndex(), 0u);
  // Nothing may be left over or skipped between frames that touch each other.
  EXPECT_EQ(framing.DroppedBytes(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Counts, FramingBackToBackTest, testing::Values(2, 3, 10));

TEST(FramingScan, GarbageBetweenFramesIsSkippedAndCounted) {
  ReceiveFraming framing;
  Recorder recorder;
  // Holds a start byte and an end byte, so the scan cannot rely on single marker bytes to find a
  // frame.
  const Bytes garbage{0x5E, 0x01, 0x16, 0xAA};
  framing.OnBytes(Concat({garbage, Frame(1), Bytes{0x00, 0x16}, Frame(2), Frame(3), garbage}));
  const FrameReceivers r = recorder.Receivers();
  framing.Tick(r);
  EXPECT_TRUE(recorder.frames.empty());  // the start is no frame: wait for silence
  // Starts at 1 because one tick has already run, which makes 30 in total.
  for (int i = 1; i < kQuietTicks; ++i) framing.Tick(r);
  ASSERT_EQ(recorder.frames.size(), 3u);
  EXPECT_EQ(recorder.frames[0].code, 1);
  EXPECT_EQ(recorder.frames[1].code, 2);
  EXPECT_EQ(recorder.frames[2].code, 3);
  EXPECT_EQ(recorder.frames[2].bytes, Frame(3));
  // Four bytes at each end and two in the middle, 10 in all.
  EXPECT_EQ(framing.DroppedBytes(), 2 * garbage.size() + 2);
}

TEST(FramingScan, ARunOfFramesDamagedInTheMiddleKeepsTheWholeOnes) {
  ReceiveFraming framing;
  Recorder recorder;
  // Index 9 is the sum of the second frame, since its payload is one byte long. The whole frame at
  // the front is handed out at once, and what follows has to wait for silence because it does not
  // begin with a valid frame.
  framing.OnBytes(Concat({Frame(1), Damaged(Frame(2), 9), Frame(3)}));
  const FrameReceivers r = recorder.Receivers();
  framing.Tick(r);
  ASSERT_EQ(recorder.frames.size(), 1u);  // the first closes at once
  for (int i = 1; i < kQuietTicks; ++i) framing.Tick(r);
  ASSERT_EQ(recorder.frames.size(), 2u);
  EXPECT_EQ(recorder.frames[1].code, 3);
  // The damaged frame is skipped as a whole, so its 11 bytes are counted and the third frame is
  // still found behind it.
  EXPECT_EQ(framing.DroppedBytes(), Frame(2).size());
}

// Silence is measured between the arrivals on the line, not by how many ticks ran.
class FramingClockTest : public testing::Test {
 protected:
  using ms = std::chrono::milliseconds;
  // Times are plain milliseconds on an imagined clock, given to both the read and the tick, so the
  // tests depend neither on real time nor on the number of ticks.
  void FeedAt(const Bytes& bytes, int at) { framing.OnBytes(bytes, ms{at}); }
  void TickAt(int at) { framing.Tick(recorder.Receivers(), ms{at}); }
  ReceiveFraming framing;
  Recorder recorder;
};

const Bytes kNbAck{0xFA, 0x00, 'A', 'C', 'K', 0x0D};
const Bytes kNbNak{0xFA, 0x01, 'N', 'A', 'K', 0x0D};

TEST_F(FramingClockTest, LateTickDoesNotMergeMessages300msApartOnTheLine) {
  recorder.nbVisible = true;
  FeedAt(kNbAck, 1000);
  FeedAt(kNbNak, 1300);  // no tick ran between the two: the event loop was starved
  TickAt(1400);
  // The read at 1300 came 300 ms after the first and so closed the earlier message by itself. The
  // second message is just 100 ms old at this tick and stays open until 1300 + 300 = 1600.
  ASSERT_EQ(recorder.nb.size(), 1u);
  EXPECT_EQ(recorder.nb[0].first, kNbAck);
  TickAt(1599);
  EXPECT_EQ(recorder.nb.size(), 1u);
  TickAt(1600);
  ASSERT_EQ(recorder.nb.size(), 2u);
  EXPECT_EQ(recorder.nb[1].first, kNbNak);
}

TEST_F(FramingClockTest, GapUnder300msJoinsHoweverLateTheTick) {
  recorder.nbVisible = true;
  FeedAt(Bytes(kNbAck.begin(), kNbAck.begin() + 3), 1000);
  // 299 ms after the first part, one short of the limit, so both parts belong to one message.
  FeedAt(Bytes(kNbAck.begin() + 3, kNbAck.end()), 1299);
  TickAt(5000);  // a clock jump: the whole message is long quiet
  ASSERT_EQ(recorder.nb.size(), 1u);
  EXPECT_EQ(recorder.nb[0].first, kNbAck);
  EXPECT_FALSE(framing.Gathering());
}

TEST_F(FramingClockTest, ManyLateMessagesComeOutInOrder) {
  recorder.serialVisible = true;
  for (int i = 0; i < 5; ++i) {
    FeedAt(Bytes{0x5E, static_cast<std::uint8_t>(i), 0x0A}, 1000 + 400 * i);
  }
  // The messages come at 1000, 1400, 1800, 2200 and 2600. The tick at 2900 is 300 ms after the
  // last one, so all five are handed out by a single tick, which means the closed ones were kept
  // in order.
  TickAt(1000 + 400 * 4 + 300);
  ASSERT_EQ(recorder.serial.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(recorder.serial[i].first[1], i);
}

// NB replies that came within 300 ms of each other share a message; each one reaches the
// dialog, in order. A reply's own bytes (its sum may be 0D, its letters may be anything) never
// split it.
Bytes NbReply(std::uint8_t kind, std::string_view letters, std::uint8_t sum = 0x00) {
  // Start byte, 80, the kind at index 2, 00, the letters, a sum and the end byte. The sum is
  // whatever the caller passes and is not worked out from the content.
  Bytes out{0xFA, 0x80, kind, 0x00};
  out.insert(out.end(), letters.begin(), letters.end());
  out.push_back(sum);
  out.push_back(0x0D);
  return out;
}

// A plausibly whole NB reply (reply start, kind, letters, 0D at the end) closes after the short
// quiet spell rather than 300 ms; bytes within the spell keep it growing.
TEST_F(FramingClockTest, AnNbReplyClosesAfterTheShortSpellAndNotBefore) {
  recorder.nbVisible = true;
  const Bytes ack = NbReply(0xEF, "ACK");
  FeedAt(ack, 1000);
  TickAt(1000 + kNbReplyQuiet.count() - 1);
  EXPECT_TRUE(recorder.nb.empty());
  TickAt(1000 + kNbReplyQuiet.count());
  ASSERT_EQ(recorder.nb.size(), 1u);
  EXPECT_EQ(recorder.nb[0].first, ack);
  EXPECT_FALSE(framing.Gathering());
}

TEST_F(FramingClockTest, AReplyThatPausesUnderTheSpellStaysWhole) {
  recorder.nbVisible = true;
  // Its sum byte is 0D: the part before the last byte already looks whole.
  const Bytes reply = NbReply(0xF3, "DCK", 0x0D);
  // Ten milliseconds less than the short spell, which comes to 40 ms with a spell of 50.
  const int pause = static_cast<int>(kNbReplyQuiet.count()) - 10;
  FeedAt(Bytes(reply.begin(), reply.end() - 1), 1000);
  // At 1039 the part received so far looks like a whole reply but has been quiet for 39 ms only.
  // The last byte at 1040 starts the spell again, so the message closes at 1090.
  TickAt(1000 + pause - 1);
  FeedAt(Bytes(reply.end() - 1, reply.end()), 1000 + pause);
  TickAt(1000 + pause + kNbReplyQuiet.count());
  ASSERT_EQ(recorder.nb.size(), 1u);
  EXPECT_EQ(recorder.nb[0].first, reply);
}

TEST_F(FramingClockTest, TwoRepliesASpellApartAreTwoMessagesEvenWithoutATick) {
  recorder.nbVisible = true;
  int messages = 0;
  FrameReceivers r = recorder.Receivers();
  // Two replies inside one message would also reach the dialog separately, so the messages are
  // counted to show that the second arrival really closed the first.
  r.onMessage = [&](std::span<const std::uint8_t>) { ++messages; };
  FeedAt(NbReply(0xEF, "ACK"), 1000);
  FeedAt(NbReply(0xEF, "ECK"), 1000 + kNbReplyQuiet.count());
  framing.Tick(r, ms{1000 + 2 * kNbReplyQuiet.count()});
  EXPECT_EQ(messages, 2);
  ASSERT_EQ(recorder.nb.size(), 2u);
}

// When the owner must step the framing for a message to close on time.
TEST_F(FramingClockTest, TheCloseIsDueAfterTheQuietItsShapeNeeds) {
  // With nothing gathered there is no due time, so the owner has nothing to wait for.
  EXPECT_FALSE(framing.QuietCloseDue());
  const Bytes ack = NbReply(0xEF, "ACK");
  FeedAt(Bytes(ack.begin(), ack.end() - 1), 1000);
  // Without the end byte the reply is not whole, so the full silence applies: 1000 + 300.
  EXPECT_EQ(framing.QuietCloseDue(), ms{1300});
  FeedAt(Bytes(ack.end() - 1, ack.end()), 1010);
  // The last byte makes the reply whole, and the due time moves forward from 1300 to the short
  // spell after 1010, which is 1060. An owner that waits on this time must ask again after a read.
  EXPECT_EQ(framing.QuietCloseDue(), ms{1010} + kNbReplyQuiet);
  TickAt(1010 + static_cast<int>(kNbReplyQuiet.count()));
  EXPECT_FALSE(framing.QuietCloseDue());
}

TEST_F(FramingClockTest, ThreeHundredRestoresThePlainRule) {
  recorder.nbVisible = true;
  // With the short spell set to the full silence, a whole reply waits as long as anything else.
  framing.SetNbReplyQuiet(kSilence);
  FeedAt(NbReply(0xEF, "ACK"), 1000);
  TickAt(1299);
  EXPECT_TRUE(recorder.nb.empty());
  TickAt(1300);
  EXPECT_EQ(recorder.nb.size(), 1u);
}

// Anything not shaped like a whole reply keeps the 300 ms rule.
TEST_F(FramingClockTest, APartOfAReplyOrAnotherMessageWaitsTheFullSilence) {
  recorder.nbVisible = true;
  const Bytes ack = NbReply(0xEF, "ACK");
  FeedAt(Bytes(ack.begin(), ack.end() - 1), 1000);  // no 0D yet
  TickAt(1200);
  EXPECT_TRUE(recorder.nb.empty());
  EXPECT_TRUE(framing.Gathering());
  // Now the reply is whole and the short spell counts from this read: 1250 + 50 = 1300, and not
  // 300 ms after it.
  FeedAt(Bytes(ack.end() - 1, ack.end()), 1250);
  TickAt(1299);
  EXPECT_TRUE(recorder.nb.empty());
  TickAt(1300);
  ASSERT_EQ(recorder.nb.size(), 1u);
  EXPECT_EQ(recorder.nb[0].first, ack);
  FeedAt(kNbAck, 2000);  // no reply kind at offset 2
  TickAt(2200);
  EXPECT_EQ(recorder.nb.size(), 1u);
  TickAt(2300);
  EXPECT_EQ(recorder.nb.size(), 2u);
}

struct NbMergeCase {
  const char* name;
  Bytes message;
  std::vector<Bytes> replies;  // what the dialog gets, in order
};

class FramingNbMergeTest : public testing::TestWithParam<NbMergeCase> {};

TEST_P(FramingNbMergeTest, EachReplyIsHandledInOrder) {
  const NbMergeCase& c = GetParam();
  ReceiveFraming framing;
  Recorder recorder;
  recorder.nbVisible = true;
  int messages = 0;
  FrameReceivers r = recorder.Receivers();
  // The merged message is reported once and undivided; the split into replies happens only on the
  // way to the NB dialog.
  r.onMessage = [&](std::span<const std::uint8_t> m) {
    ++messages;
    EXPECT_EQ(Bytes(m.begin(), m.end()), c.message);
  };
  framing.OnBytes(c.message);
  for (int i = 0; i < kQuietTicks; ++i) framing.Tick(r);
  EXPECT_EQ(messages, 1);
  ASSERT_EQ(recorder.nb.size(), c.replies.size());
  for (std::size_t i = 0; i < c.replies.size(); ++i) {
    EXPECT_EQ(recorder.nb[i].first, c.replies[i]) << "reply " << i;
    // The kind is taken from index 2 of the single reply and not from the merged message, which
    // would give the first kind for all of them.
    EXPECT_EQ(recorder.nb[i].second, c.replies[i][2]) << "reply " << i;
  }
  EXPECT_TRUE(recorder.frames.empty());
}

const Bytes kStray = NbReply(0x00, "XYZ");
const Bytes kAckEf = NbReply(0xEF, "ACK");
const Bytes kAckF3 = NbReply(0xF3, "ACK");
const Bytes kEck = NbReply(0xEF, "ECK");
// Ends in 0D 0D, where the first is the sum. The split belongs after the second, the one that is
// followed by the start of another reply.
const Bytes kAckSumIs0D = NbReply(0xEF, "ACK", 0x0D);

INSTANTIATE_TEST_SUITE_P(
    Replies, FramingNbMergeTest,
    testing::Values(
        NbMergeCase{"One", kAckEf, {kAckEf}},
        NbMergeCase{"StrayThenAck", Concat({kStray, kAckEf}), {kStray, kAckEf}},
        NbMergeCase{"AckThenVerdict", Concat({kAckEf, kEck}), {kAckEf, kEck}},
        NbMergeCase{"ThreeOfThemF3", Concat({kAckF3, kAckF3, kAckF3}), {kAckF3, kAckF3, kAckF3}},
        NbMergeCase{"SumByteIs0D", Concat({kAckSumIs0D, kAckEf}), {kAckSumIs0D, kAckEf}},
        // A 0D FA inside a reply that is not followed by a kind and letters splits nothing.
        NbMergeCase{"NoReplyAfterTheInner0D",
                    Bytes{0xFA, 0x80, 0xEF, 0x00, 'A', 'C', 'K', 0x0D, 0xFA, 0x80, 0x01, 0x00, 'A',
                          'C', 'K', 0x00, 0x0D},
                    {Bytes{0xFA, 0x80, 0xEF, 0x00, 'A', 'C', 'K', 0x0D, 0xFA, 0x80, 0x01, 0x00, 'A',
                           'C', 'K', 0x00, 0x0D}}},
        NbMergeCase{"LettersCutShort",
                    Bytes{0xFA, 0x80, 0xEF, 0x00, 'A', 'C', 'K', 0x0D, 0xFA, 0x80, 0xEF, 0x0D},
                    {Bytes{0xFA, 0x80, 0xEF, 0x00, 'A', 'C', 'K', 0x0D, 0xFA, 0x80, 0xEF, 0x0D}}}),
    [](const testing::TestParamInfo<NbMergeCase>& info) { return std::string(info.param.name); });

// A stray reply just before the real acknowledgement no longer swallows it: the transfer goes
// on with the next block.
TEST(FramingNbMerge, StrayReplyBeforeTheAckDoesNotStallTheUpgrade) {
  MemoryImageSource images;
  images.Put("/fw.bin", Bytes(1024, 0x11));
  NbUpgrade upgrade(images);
  ASSERT_TRUE(upgrade.ChooseFile("/fw.bin").message.empty());
  // Start hands out the first packet itself, so one block counts as sent before any reply arrives.
  ASSERT_FALSE(upgrade.Start("/fw.bin").packet.empty());

  std::vector<Bytes> written;
  FrameReceivers r;
  r.nbUpgradeVisible = [] { return true; };
  r.onNbUpgrade = [&](std::span<const std::uint8_t> m, std::uint8_t kind) {
    const UpgradeStep step = upgrade.OnReply(kind, m);
    // A reply may call for no packet. The stray one must give none and the acknowledgement one,
    // which is why exactly one is expected below.
    if (!step.packet.empty()) written.emplace_back(step.packet.begin(), step.packet.end());
  };
  ReceiveFraming framing;
  framing.OnBytes(Concat({kStray, kAckEf}));
  for (int i = 0; i < kQuietTicks; ++i) framing.Tick(r);

  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0][3], kNbNextMarker);  // the second block
  // One block from Start and one from the acknowledgement; the stray reply neither adds a block
  // nor ends the transfer.
  EXPECT_EQ(upgrade.BlocksSent(), 2);
  EXPECT_EQ(upgrade.Phase(), UpgradePhase::Sending);
}

}  // namespace
}  // namespace tarnwick
