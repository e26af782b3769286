// Music streaming: a three-second ring buffer on one channel, kept filled one second ahead of the
// play cursor by the music worker, looping seamlessly by rewinding the file at the data's end.
#include "core/snd_stream.h"

#include <chrono>
#include <cstring>
#include <system_error>

#include "core/message.h"
#include "platform/audio.h"
#include "platform/big5.h"
#include "platform/paths.h"

namespace {

std::atomic<void (*)(SndStreamEvent)> g_probe{nullptr};

void Sleep2ms() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

}  // namespace

void SndSetStreamProbe(void (*probe)(SndStreamEvent)) { g_probe = probe; }

void SndStreamProbe(SndStreamEvent event) {
  if (auto p = g_probe.load()) p(event);
}

int SndManStreamProc(void* arg) {
  static_cast<SndMan*>(arg)->StreamThread();
  return 0;
}

int SndMan::StreamWorkerState() const { return stream_->state; }
uint32_t SndMan::StreamVisits() const { return stream_->kick.load(); }

int SndMan::CreateStreamSPage(int ch, const char* name) {
  if (ch < 0 || ch >= kChannels) return -1;
  // One stream at a time: a stream on another channel ends (worker joined, file closed) first.
  if (stream_channel_ >= 0 && stream_channel_ != ch && channels_[stream_channel_].kind == 2)
    ReleaseSPage(stream_channel_);
  ReleaseSPage(ch);
  if (!device_) return -1;
  SndChannel& c = channels_[ch];
  c.buffer = device_->CreateBuffer(plat::PcmFormat{2, 44100, 16, 4}, kStreamBlock * kStreamBlocks);
  if (!c.buffer) {
    FormatMessage("%s", B5("SndMan::CreateStreamSPage : 次要緩衝區製作失敗.\n"));
    return -1;
  }
  c.kind = 2;  // the channel streams from here on, so that a failure below releases it as a stream
  if (OpenStreamFile(name) != 0) {
    ReleaseSPage(ch);
    FormatMessage("%s", B5("SndMan::CreateStreamSPage : 波形資料讀取失敗.\n"));
    return -1;
  }
  stream_channel_ = ch;
  stream_->event.Reset();
  c.buffer->SetStopEvent(&stream_->event);
  stream_->state = 0;
  stream_->quit = false;
  stream_->go = false;
  stream_->primed = false;
  stream_->worker_stopped = false;
  try {
    stream_->worker = std::thread(SndManStreamProc, this);
  } catch (const std::system_error&) {
    ReleaseSPage(ch);
    FormatMessage("%s", B5("SndMan::CreateStreamSPage : 線程製作失敗.\n"));
    return -1;
  }
  return 0;
}

int SndMan::OpenStreamFile(const char* name) {
  CloseStreamFile();
  std::FILE* f = plat::OpenGameFile(game_folder_ + (name ? name : ""), "rb");
  if (!f) return -1;
  std::fseek(f, 0, SEEK_END);
  long length = std::ftell(f);
  long pos = 12;
  bool found = false;
  while (pos + 8 <= length) {
    uint8_t h[8];
    if (std::fseek(f, pos, SEEK_SET) != 0 || std::fread(h, 1, 8, f) != 8) break;
    uint32_t size = h[4] | h[5] << 8 | h[6] << 16 | uint32_t(h[7]) << 24;
    if (!std::memcmp(h, "data", 4)) {
      stream_->data_start = int32_t(pos + 8);
      stream_->data_read = 0;
      stream_->data_size = int32_t(std::min<uint32_t>(size, INT32_MAX));
      found = true;
      break;
    }
    pos += long(size) + 8;  // a "fmt " chunk is stepped over: the stream's format is fixed
  }
  if (!found || std::fseek(f, stream_->data_start, SEEK_SET) != 0) {
    std::fclose(f);
    return -1;
  }
  stream_->file = f;
  return 0;
}

int SndMan::CloseStreamFile() {
  if (stream_->file) {
    std::fclose(stream_->file);
    stream_->file = nullptr;
    SndStreamProbe(SndStreamEvent::FileClosed);
  }
  stream_->data_start = 0;
  stream_->data_read = 0;
  stream_->data_size = 0;
  return 0;
}

int SndMan::RewindStream() {
  if (!stream_->file) return -1;
  std::fseek(stream_->file, stream_->data_start, SEEK_SET);
  stream_->data_read = 0;
  return 0;
}

int SndMan::ReadStream(int n, uint8_t* dst, int* got) {
  SndStream& s = *stream_;
  int count = std::min(n, s.data_size - s.data_read);
  if (count < 0) count = 0;
  if (count > 0 && s.file) {
    SndStreamProbe(SndStreamEvent::ReadBegin);
    // Bytes a short file cannot give keep the block's old contents; they count as read all the same.
    size_t r = std::fread(dst, 1, size_t(count), s.file);
    (void)r;
    SndStreamProbe(SndStreamEvent::ReadEnd);
  }
  s.data_read += count;
  if (s.data_read >= s.data_size) {
    if (stream_channel_ >= 0 && channels_[stream_channel_].loop == 0) s.end_flag = 1;
    RewindStream();
  }
  *got = count;
  return 0;
}

void SndMan::FillStream(int block) {
  SndChannel& c = channels_[stream_channel_];
  plat::SoundBuffer::Regions r;
  if (!c.buffer->Lock(uint32_t(block * kStreamBlock), kStreamBlock, &r)) return;
  auto fill = [&](uint8_t* p, uint32_t bytes) {
    uint32_t done = 0;
    while (done < bytes && !stream_->end_flag) {
      int got = 0;
      ReadStream(int(bytes - done), p + done, &got);
      if (stream_->end_flag) stream_->end_block = block;
      if (got == 0) break;
      done += uint32_t(got);
    }
  };
  if (!stream_->end_flag) fill(r.first, r.first_bytes);
  if (r.second && !stream_->end_flag) fill(r.second, r.second_bytes);
  c.buffer->Unlock();
}

void SndMan::StreamThread() {
  SndStream& s = *stream_;
  plat::SoundBuffer& buffer = *channels_[stream_channel_].buffer;
  // The first fill waits for the first start of playback, which sets the loop flag that decides
  // whether the end of a short track ends the stream.
  while (!s.go && !s.quit) s.event.Wait(200);
  if (!s.quit) {
    s.state = 1;
    FillStream(0);
    FillStream(1);
    s.next_block = 2;
  }
  s.primed = true;
  uint32_t seen = s.kick;
  while (!s.quit) {
    s.served = seen;
    s.state = 16;
    auto woke = s.event.Wait(200);
    seen = s.kick;
    if (channels_[stream_channel_].loop == 0 && woke == plat::AudioEvent::WaitResult::Signalled) break;
    if (s.quit) break;
    if (!buffer.IsPlaying()) continue;
    s.state = 32;
    if (s.quit) break;
    int play_block = int(buffer.GetPosition() / kStreamBlock) % kStreamBlocks;
    if (play_block == s.end_block) {
      // The track has run out: stop the buffer here and leave the channel's bookkeeping to the main
      // thread (ApplyWorkerStop), which may be using the channel at this moment. The state says 255
      // only once the buffer has stopped: a fixed-step pull stops waiting for the worker at 255.
      SndStreamProbe(SndStreamEvent::EndReached);
      buffer.Stop();
      s.worker_stop_position = buffer.GetPosition();
      s.worker_stopped = true;
      s.state = 255;
      break;
    }
    if (play_block == s.next_block) continue;
    while (s.next_block != play_block) {
      FillStream(s.next_block);
      s.next_block = (s.next_block + 1) % kStreamBlocks;
    }
  }
  s.served = s.kick.load();
  s.state = 255;
}

// Before the stream's buffer first plays: let the worker fill the first two blocks and wait for it.
void SndMan::PrimeStream() {
  SndStream& s = *stream_;
  if (!s.worker.joinable() || s.primed) return;
  s.go = true;
  s.event.Wake();
  for (int i = 0; i < 500 && !s.primed; ++i) Sleep2ms();
}

void SndMan::WaitTrnsStream() {
  for (int i = 0; i < 500; ++i) {
    int st = stream_->state;
    if (st != 1 && st != 32) return;
    Sleep2ms();
  }
}

void SndMan::WaitEndStream() {
  for (int i = 0; i < 500 && stream_->state != 255; ++i) Sleep2ms();
}

void SndMan::ApplyWorkerStop() {
  if (stream_channel_ >= 0 && stream_->worker_stopped.exchange(false))
    channels_[stream_channel_].saved_position = stream_->worker_stop_position;
}

// Whether a look at the play cursor now would make the idle worker act: refill the blocks played
// since its last look, or stop the buffer at the track's end. False while it is busy or has a look
// still to take, so that such a worker is always waited for.
bool SndMan::StreamWorkPending() const {
  const SndStream& s = *stream_;
  if (s.state != 16 || s.served != s.kick) return true;
  const plat::SoundBuffer& buffer = *channels_[stream_channel_].buffer;
  if (!buffer.IsPlaying()) return false;
  const int play_block = int(buffer.GetPosition() / kStreamBlock) % kStreamBlocks;
  return play_block == s.end_block || play_block != s.next_block;
}

// Fixed step: before each pull the worker looks at the current cursor (and refills) once. A cursor
// still in the block it last saw needs no look (the worker would find nothing to do), so most pulls
// go on without handing over to the worker and back.
void SndMan::ServeStream() {
  SndStream& s = *stream_;
  if (!s.worker.joinable() || !s.primed) return;
  if (!StreamWorkPending()) return;
  uint32_t want = ++s.kick;
  s.event.Wake();
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (int32_t(s.served - want) < 0 && s.state != 255 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::microseconds(50));
}

// Ends the worker and closes the file. The worker is joined before the file is closed and the
// ring buffer released, however long the bounded wait took, so no refill can use either after.
void SndMan::ReleaseStream(int ch) {
  SndChannel& c = channels_[ch];
  Stop(ch);
  SndStream& s = *stream_;
  if (s.worker.joinable()) {
    s.quit = true;
    s.event.Wake();
    WaitEndStream();
    s.worker.join();
  }
  ApplyWorkerStop();
  CloseStreamFile();
  if (c.buffer) c.buffer->SetStopEvent(nullptr);
  s.end_flag = 0;
  s.end_block = -1;
  s.next_block = 0;
  s.state = 0;
  s.worker_stopped = false;
}
