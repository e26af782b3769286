// Tests of the sound stand-in: mixing, resampling, volumes, cursors, locks, stop events, the queue,
// the fixed-step pull with its hook, CV5_AUDIO_OUT and the dummy-driver fallback.
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/audio_event.h"
#include "platform/audio_wav.h"
#include "support/audio_measure.h"

namespace {

// Runs the mixer in fixed-step mode with its output recorded to a WAV file, so a test asks for an
// exact number of frames and reads back exactly what was mixed. Both environment variables are set
// by members, which are constructed before SetUp opens the device, and they stay set until after
// TearDown has released it.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device = plat::AudioDevice::Open();
    ASSERT_TRUE(device);
    ASSERT_TRUE(plat::AudioFixedStep());
  }
  void TearDown() override { device.reset(); }
  // Fills a buffer with bytes and returns it.
  std::unique_ptr<plat::SoundBuffer> Buffer(const plat::PcmFormat& f, const std::vector<uint8_t>& bytes,
                                            bool outside = false) {
    // The outside flag makes a buffer that ignores the primary volume and takes only its own.
    auto b = device->CreateBuffer(f, uint32_t(bytes.size()), outside);
    EXPECT_TRUE(b);
    plat::SoundBuffer::Regions r;
    // A lock from 0 over the whole size does not wrap, so the first region takes all the bytes.
    EXPECT_TRUE(b->Lock(0, b->Size(), &r));
    std::copy(bytes.begin(), bytes.end(), r.first);
    b->Unlock();
    return b;
  }
  // Mixes the given number of frames, then returns the whole recording since the device was
  // opened, not just the new part. Samples are interleaved, so frame n is at 2n and 2n + 1, and a
  // second pull has to be read at an offset: after Pull(50) and Pull(150) the new frames start at
  // frame 50.
  std::vector<int16_t> Pull(int frames) {
    plat::AudioPull(frames);
    return ReadStereo(out.Folder() + "out.wav");
  }

  // Must be declared before wav, whose initializer takes its path from this folder.
  TempFolder out;
  ScopedEnv fixed{"CV5_FIXED_STEP", "1"};
  ScopedEnv wav{"CV5_AUDIO_OUT", (out.Folder() + "out.wav").c_str()};
  std::unique_ptr<plat::AudioDevice> device;
};

// The gain is 10 to the power of volume / 2000: -602 gives about 0.5 and -2000 gives 0.1. Values
// above 0 are held at full gain, and from -10000 down the result is exactly 0, where the formula
// alone would still give 0.00001.
TEST(AudioGain, HundredthsOfDecibels) {
  EXPECT_FLOAT_EQ(plat::VolumeGain(0), 1.0f);
  EXPECT_FLOAT_EQ(plat::VolumeGain(500), 1.0f);
  EXPECT_NEAR(plat::VolumeGain(-602), 0.5f, 0.001f);
  EXPECT_NEAR(plat::VolumeGain(-2000), 0.1f, 1e-6f);
  EXPECT_EQ(plat::VolumeGain(-10000), 0.0f);
  EXPECT_EQ(plat::VolumeGain(-20000), 0.0f);
}

// The fields are channels, rate, bits and bytes per frame, and the last must equal channels * bits
// / 8. The three formats after the misaligned one do satisfy that (3 * 2 = 6, 1 * 3 = 3, 1 * 2 =
// 2), so they are refused for their channel count, sample size and zero rate alone.
TEST(AudioFormat, Validity) {
  EXPECT_TRUE((plat::PcmFormat{1, 22050, 16, 2}).Valid());
  EXPECT_TRUE((plat::PcmFormat{2, 8000, 8, 2}).Valid());
  EXPECT_FALSE((plat::PcmFormat{2, 44100, 16, 2}).Valid());  // alignment does not match
  EXPECT_FALSE((plat::PcmFormat{3, 44100, 16, 6}).Valid());
  EXPECT_FALSE((plat::PcmFormat{1, 44100, 24, 3}).Valid());
  EXPECT_FALSE((plat::PcmFormat{1, 0, 16, 2}).Valid());
}

TEST_F(AudioTest, SixteenBitAtFullVolumeIsCopiedExactly) {
  plat::PcmFormat f{2, 44100, 16, 4};
  auto tone = plat::MakeTone(f, 1000, 100, 0.7);
  auto b = Buffer(f, tone);
  b->Play(false);
  // The tone lasts 100 ms, which is 4410 frames; pulling twice as many shows the silence after it
  // and lets the buffer stop by itself.
  auto s = Pull(8820);
  ASSERT_EQ(s.size(), 2u * 8820);
  // No tolerance is allowed here: each sample must equal the little-endian byte pair it came from,
  // since rate and channel count already match the output.
  for (size_t i = 0; i < 4410 * 2; ++i) ASSERT_EQ(s[i], int16_t(tone[2 * i] | tone[2 * i + 1] << 8)) << i;
  for (size_t i = 4410 * 2; i < s.size(); ++i) ASSERT_EQ(s[i], 0) << i;
  EXPECT_FALSE(b->IsPlaying());
}

// Each format, resampled to 44100 Hz stereo, lasts as long and keeps its level.
TEST_F(AudioTest, FormatsAreResampledWithTheirLevelAndLength) {
  struct Case {
    plat::PcmFormat f;
  } cases[] = {{{1, 22050, 16, 2}}, {{2, 22050, 8, 2}}, {{1, 11025, 8, 1}}, {{2, 48000, 16, 4}}, {{1, 44100, 16, 2}}};
  // First frame of the current case in the growing recording; each case adds one second, 44100
  // frames.
  size_t at = 0;
  for (const auto& c : cases) {
    auto b = Buffer(c.f, plat::MakeTone(c.f, 440, 500, 0.5));
    b->Play(false);
    auto s = Pull(44100);
    EXPECT_FALSE(b->IsPlaying()) << c.f.rate;
    // The level is measured well inside the tone, which ends near frame 22050, so its edges do not
    // affect the result. Mono sources must reach both channels at the same level.
    for (int ch = 0; ch < 2; ++ch)
      EXPECT_NEAR(LevelDb(s, at + 2000, at + 20000, ch), SineDb(0.5), 0.3) << c.f.rate << " bits " << c.f.bits;
    // Sound through half a second, silence after it.
    EXPECT_GT(LevelDb(s, at + 21000, at + 22000), -20) << c.f.rate;
    // Starts 50 frames after the nominal end, leaving room for the resampler's rounding.
    EXPECT_LT(LevelDb(s, at + 22100, at + 44100), -80) << c.f.rate;
    at += 44100;
  }
}

TEST_F(AudioTest, BufferAndPrimaryVolumesMultiply) {
  plat::PcmFormat f{1, 44100, 16, 2};
  auto tone = plat::MakeTone(f, 1000, 1000, 0.5);
  auto inside = Buffer(f, tone);
  inside->SetVolume(-602);
  device->SetPrimaryVolume(-602);
  inside->Play(true);
  auto s = Pull(4410);
  // Tone, buffer gain and primary gain are each about one half, so the peak is 0.5 * 0.5 * 0.5 =
  // 0.125.
  EXPECT_NEAR(LevelDb(s, 0, 4410), SineDb(0.125), 0.1);
  // Without this the looping buffer would still sound in the next measurement.
  inside->Stop();
  // A buffer outside the primary volume takes only its own.
  auto outside = Buffer(f, tone, true);
  outside->SetVolume(-602);
  outside->Play(true);
  s = Pull(4410);
  // Only the buffer's own gain applies, 0.5 * 0.5 = 0.25. The range skips the 4410 frames recorded
  // by the first pull.
  EXPECT_NEAR(LevelDb(s, 4410, 8820), SineDb(0.25), 0.1);
  // The primary volume is kept beyond the device's life, so it is put back to full for the tests
  // that follow.
  device->SetPrimaryVolume(0);
}

TEST_F(AudioTest, PrimaryVolumeOutlivesTheDevice) {
  device->SetPrimaryVolume(-1234);
  device.reset();
  auto again = plat::AudioDevice::Open();
  EXPECT_EQ(again->GetPrimaryVolume(), -1234);
  again->SetPrimaryVolume(0);
}

// Frame i of the ramp holds the value i + 1, so each output sample tells which frame was played.
// Cursors count bytes while the ramp is indexed by frames of two bytes.
TEST_F(AudioTest, LoopingWrapsAndCursorCanBeSet) {
  plat::PcmFormat f{1, 44100, 16, 2};
  std::vector<uint8_t> ramp;
  for (int i = 0; i < 100; ++i) ramp.push_back(uint8_t(i + 1)), ramp.push_back(0);
  auto b = Buffer(f, ramp);
  b->SetPosition(180);  // frame 90
  EXPECT_EQ(b->GetPosition(), 180u);
  b->Play(true);
  auto s = Pull(250);
  // Output 0 is 91 from frame 90, output 9 is 100, and output 10 wraps to frame 0 with the value
  // 1.
  for (int i = 0; i < 250; ++i) ASSERT_EQ(s[2 * i], (90 + i) % 100 + 1) << i;
  EXPECT_TRUE(b->IsPlaying());
  // 90 + 250 = 340 frames, which is frame 40 after the wraps, or byte 80.
  EXPECT_EQ(b->GetPosition(), uint32_t((90 + 250) % 100 * 2));
  b->Stop();
  EXPECT_EQ(b->GetPosition(), uint32_t((90 + 250) % 100 * 2));  // stop keeps the cursor
}

// Eight bytes from offset 12 of a 16-byte buffer split into bytes 12 to 15 and bytes 0 to 3. The
// distinct values written to each region are then found at those places through a second lock that
// does not wrap.
TEST_F(AudioTest, LockHandsOutTwoRegionsWhenItWraps) {
  plat::PcmFormat f{1, 44100, 8, 1};
  auto b = Buffer(f, std::vector<uint8_t>(16, 0x80));
  plat::SoundBuffer::Regions r;
  ASSERT_TRUE(b->Lock(12, 8, &r));
  EXPECT_EQ(r.first_bytes, 4u);
  EXPECT_EQ(r.second_bytes, 4u);
  ASSERT_NE(r.second, nullptr);
  plat::SoundBuffer::Regions again;
  EXPECT_FALSE(b->Lock(0, 4, &again));  // one lock at a time
  for (int i = 0; i < 4; ++i) r.first[i] = uint8_t(0x90 + i), r.second[i] = uint8_t(0xA0 + i);
  b->Unlock();
  ASSERT_TRUE(b->Lock(0, 16, &r));
  EXPECT_EQ(r.second, nullptr);
  EXPECT_EQ(r.first[0], 0xA0);
  EXPECT_EQ(r.first[3], 0xA3);
  EXPECT_EQ(r.first[4], 0x80);
  EXPECT_EQ(r.first[12], 0x90);
  EXPECT_EQ(r.first[15], 0x93);
  b->Unlock();
  // An offset at the end, a length beyond the buffer and a length of zero are all refused, even
  // with no lock held.
  EXPECT_FALSE(b->Lock(16, 1, &r));
  EXPECT_FALSE(b->Lock(0, 17, &r));
  EXPECT_FALSE(b->Lock(0, 0, &r));
}

TEST_F(AudioTest, BadBuffersAreRefused) {
  // Three bytes cannot hold one four-byte frame; the last case shows that a single whole frame is
  // enough.
  EXPECT_FALSE(device->CreateBuffer({2, 44100, 16, 4}, 3));
  EXPECT_FALSE(device->CreateBuffer({2, 44100, 16, 2}, 1000));
  EXPECT_TRUE(device->CreateBuffer({2, 44100, 16, 4}, 4));
}

TEST_F(AudioTest, StopEventFiresWhenAPlayingBufferStops) {
  plat::PcmFormat f{1, 44100, 16, 2};
  auto b = Buffer(f, plat::MakeTone(f, 100, 10, 0.1));
  plat::AudioEvent ev;
  b->SetStopEvent(&ev);
  b->Stop();  // not playing: no event
  EXPECT_EQ(ev.Wait(0), plat::AudioEvent::WaitResult::TimedOut);
  b->Play(true);
  b->Stop();
  EXPECT_EQ(ev.Wait(0), plat::AudioEvent::WaitResult::Signalled);
  EXPECT_EQ(ev.Wait(0), plat::AudioEvent::WaitResult::TimedOut);  // auto-reset
  b->Play(false);
  // The 10 ms tone is 441 frames long, so a buffer that reaches its end signals the event just as
  // Stop does.
  Pull(1000);  // runs out after 441 frames
  EXPECT_EQ(ev.Wait(0), plat::AudioEvent::WaitResult::Signalled);
  // Wake ends a wait with a result of its own, so a waiting thread can tell it from a buffer
  // stopping.
  ev.Wake();
  EXPECT_EQ(ev.Wait(0), plat::AudioEvent::WaitResult::Woken);
}

TEST_F(AudioTest, QueuePlaysWhatWasPushedThenSilence) {
  auto q = device->CreateQueue(true);
  std::vector<int16_t> frames;
  // The right channel is the negative of the left, so swapped channels would be noticed.
  for (int i = 0; i < 100; ++i) frames.push_back(int16_t(i * 10)), frames.push_back(int16_t(-i * 10));
  q->Push(frames.data(), 100);
  auto s = Pull(50);  // not playing yet: nothing taken
  EXPECT_EQ(q->Queued(), 100u);
  q->SetPlaying(true);
  s = Pull(150);
  for (int i = 0; i < 100; ++i) {
    // The first pull recorded 50 frames of silence while the queue was not playing, so the pushed
    // frames start at frame 50.
    ASSERT_EQ(s[2 * (50 + i)], i * 10);
    ASSERT_EQ(s[2 * (50 + i) + 1], -i * 10);
  }
  for (int i = 150; i < 200; ++i) ASSERT_EQ(s[2 * i], 0);
  // The silence mixed after the queue ran dry is not counted as played.
  EXPECT_EQ(q->Played(), 100u);
  EXPECT_EQ(q->Queued(), 0u);
}

TEST_F(AudioTest, TickPullsOneSixtiethOfASecondAfterTheHook) {
  int hook_calls = 0;
  // Starts at a value other than the expected 0, so the check fails if the hook does not store
  // anything.
  uint64_t mixed_at_hook = 99;
  device->SetPullHook([&] {
    ++hook_calls;
    mixed_at_hook = plat::AudioFramesMixed();
  });
  plat::AudioTick();
  EXPECT_EQ(hook_calls, 1);
  EXPECT_EQ(mixed_at_hook, 0u);  // the hook runs before the mix
  plat::AudioTick();
  // One tick is 44100 / 60 = 735 frames.
  EXPECT_EQ(plat::AudioFramesMixed(), 2u * 735);
  // The hook refers to locals of this test, so it is removed before they go out of scope; the
  // device lives on until TearDown.
  device->SetPullHook(nullptr);
  EXPECT_EQ(ReadStereo(out.Folder() + "out.wav").size(), 2u * 2 * 735);
}

TEST(AudioRealTime, DummyDriverPullsByItself) {
  ScopedEnv fixed("CV5_FIXED_STEP", nullptr);
  auto device = plat::AudioDevice::Open();
  ASSERT_TRUE(device);
  EXPECT_FALSE(plat::AudioFixedStep());
  EXPECT_EQ(device->DriverName(), "dummy");
  plat::AudioTick();  // no effect in real time
  // Waits at most about two seconds (400 * 5 ms) and leaves as soon as frames were mixed without
  // any AudioPull.
  for (int i = 0; i < 400 && plat::AudioFramesMixed() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GT(plat::AudioFramesMixed(), 0u);
}

TEST(AudioRealTime, MissingDeviceFallsBackToTheDummyDriver) {
  ScopedEnv fixed("CV5_FIXED_STEP", nullptr);
  ScopedEnv headless("CV5_HEADLESS", nullptr);
  ScopedEnv driver("SDL_AUDIODRIVER", "nosuchdriver");
  // Capture has to begin before Open, which writes the report that is checked below.
  testing::internal::CaptureStderr();
  auto device = plat::AudioDevice::Open();
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(device);
  EXPECT_EQ(device->DriverName(), "dummy");
  EXPECT_NE(err.find("audio: no sound device"), std::string::npos) << err;
  // The fallback is reported in exactly one line.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
}

TEST(AudioWav, WriterAndReaderAgree) {
  TempFolder dir;
  plat::PcmFormat f{2, 22050, 8, 2};
  auto tone = plat::MakeTone(f, 300, 50);
  {
    // The inner scope ends the writer before the file is read back. The data goes in as two uneven
    // writes, which must join without a gap.
    plat::WavWriter w;
    ASSERT_TRUE(w.Open(dir / "a.wav", f));
    w.Write(tone.data(), 100);
    w.Write(tone.data() + 100, tone.size() - 100);
  }
  plat::PcmFormat g;
  std::vector<uint8_t> back;
  ASSERT_TRUE(plat::ReadWavFile(dir / "a.wav", &g, &back));
  EXPECT_EQ(g.channels, 2);
  EXPECT_EQ(g.rate, 22050);
  EXPECT_EQ(g.bits, 8);
  EXPECT_EQ(back, tone);
  EXPECT_FALSE(plat::ReadWavFile(dir / "missing.wav", &g, &back));
}

}  // namespace
