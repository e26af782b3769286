// The movie stand-in on FFmpeg: demux, decode the video to an 800 x 600 picture at the clock's time,
// decode and resample the sound into a mixer queue ahead of it, and queue the end event.
#include "platform/movie.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/ffmpeg_lib.h"

namespace plat {

namespace {

// Plays movie files through FFmpeg against the performance clock. RenderFile opens the streams and
// decoders, Run starts the clock, and each Advance reads packets until pictures and sound are far
// enough ahead, then converts the newest picture that is due. MovieTick advances the registered
// graphs, and the picture functions read from the one graph marked as shown. Times inside a graph
// count in 100 ns units from the movie's start, while queued sound is counted in sample frames.
// Stopping or seeking folds the clock into a stored base position.
constexpr int64_t kUnitsPerSecond = 10000000;  // 100 ns
constexpr int64_t kAudioLead = kUnitsPerSecond * 3 / 10;
// Caps the memory held by decoded pictures; reading stops at this count even if sound is short.
constexpr size_t kMaxPendingFrames = 48;

// Pictures are numbered across graphs, so a rebuilt or new playback never repeats a number.
uint64_t g_picture_serial = 0;

// Owns its frame: whoever takes an entry off the queue must free it.
struct PendingFrame {
  int64_t t;
  AVFrame* frame;
};

// The pointers are not owned; the MovieGraph constructor adds its state and the destructor removes
// it.
std::vector<MovieGraphState*>& Graphs() {
  static std::vector<MovieGraphState*> graphs;
  return graphs;
}
MovieGraphState*& ShownGraph() {
  static MovieGraphState* shown = nullptr;
  return shown;
}

int64_t ClockUnits() {
  // 128-bit free: counter / frequency in 100 ns units without overflow for years of uptime.
  int64_t c = PerformanceCounter(), f = PerformanceFrequency();
  // With f = 1000 and c = 2500 this is 2 * 10000000 + 500 * 10000000 / 1000 = 25000000, or 2.5
  // seconds.
  return c / f * kUnitsPerSecond + c % f * kUnitsPerSecond / f;
}

}  // namespace

struct MovieGraphState {
  const FfmpegLib* ff = nullptr;  // set by the first RenderFile that finds the libraries
  AVFormatContext* fmt = nullptr;
  int vindex = -1, aindex = -1;
  AVCodecContext* vdec = nullptr;
  AVCodecContext* adec = nullptr;
  SwsContext* sws = nullptr;
  SwrContext* swr = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int64_t origin = 0;  // the container's start time in 100 ns units
  int64_t frame_units = kUnitsPerSecond / 25;

  std::deque<PendingFrame> pending;
  bool eof = false;
  int64_t last_video = -1;  // time of the last decoded picture
  int64_t target = 0;       // pictures and sound before this are dropped (after a seek)

  std::unique_ptr<AudioDevice> device;
  std::unique_ptr<AudioQueue> queue;
  int64_t audio_pushed = 0;  // 44100 Hz frames from the movie's start queued so far
  std::vector<int16_t> audio_tmp;
  long volume = 0;

  bool running = false;
  int64_t base = 0;  // position when the clock read run_clock
  int64_t run_clock = 0;
  bool end_queued = false;
  std::deque<long> events;
  std::function<void()> notify;

  std::vector<uint32_t> picture = std::vector<uint32_t>(size_t(kMovieWidth) * kMovieHeight, 0xFF000000u);
  uint64_t serial = 0;

  // While stopped, the position is just base, so the clock may run on without moving the movie.
  int64_t Current() const { return running ? base + (ClockUnits() - run_clock) : base; }
  // With a 1/25 time base, ts 50 is 20000000 units before the origin is taken off. A missing
  // timestamp is passed through so that callers can choose their own time.
  int64_t ToUnits(int64_t ts, AVRational tb) const {
    return ts == AV_NOPTS_VALUE ? AV_NOPTS_VALUE
                                : ff->av_rescale_q(ts, tb, AVRational{1, int(kUnitsPerSecond)}) - origin;
  }

  // Can run repeatedly, since the freed pointers are left null. A null fmt afterwards is what
  // makes the public methods report that no file is open.
  void Close() {
    if (ff) {  // without the libraries nothing was opened
      for (auto& p : pending) ff->av_frame_free(&p.frame);
      pending.clear();
      ff->avcodec_free_context(&vdec);
      ff->avcodec_free_context(&adec);
      ff->sws_freeContext(sws);
      // Unlike the other free calls here, this one takes the plain pointer and cannot clear it.
      sws = nullptr;
      ff->swr_free(&swr);
      ff->av_packet_free(&packet);
      ff->av_frame_free(&frame);
      ff->avformat_close_input(&fmt);
    }
    queue.reset();
    device.reset();
  }

  // Writes *out only on success; RenderFile marks the stream as absent on failure.
  bool OpenDecoder(int index, AVCodecContext** out) {
    const AVCodec* codec = ff->avcodec_find_decoder(fmt->streams[index]->codecpar->codec_id);
    if (!codec) return false;
    AVCodecContext* c = ff->avcodec_alloc_context3(codec);
    if (!c || ff->avcodec_parameters_to_context(c, fmt->streams[index]->codecpar) < 0 ||
        ff->avcodec_open2(c, codec, nullptr) < 0) {
      ff->avcodec_free_context(&c);
      return false;
    }
    *out = c;
    return true;
  }

  // Stretches the frame to the full movie size whatever its proportions. The serial changes only
  // with a new picture, so a reader can compare it to spot one.
  void ShowFrame(AVFrame* f) {
    // Reuses the scaler while size and format stay the same and rebuilds it when they change.
    sws = ff->sws_getCachedContext(sws, f->width, f->height, AVPixelFormat(f->format), kMovieWidth, kMovieHeight,
                                   AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws) return;
    uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(picture.data())};
    int stride[1] = {kMovieWidth * 4};
    ff->sws_scale(sws, f->data, f->linesize, 0, f->height, dst, stride);
    serial = ++g_picture_serial;
  }

  // Resamples one decoded frame to 16-bit stereo and places it by its timestamp against
  // audio_pushed, which is where the queued sound ends.
  void QueueAudio(AVFrame* f) {
    if (!swr) {
      AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
      if (ff->swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, kAudioRate, &adec->ch_layout, adec->sample_fmt,
                                  adec->sample_rate, 0, nullptr) < 0 ||
          ff->swr_init(swr) < 0) {
        ff->swr_free(&swr);
        return;
      }
    }
    // An upper bound that includes samples still held in the resampler; the real count comes from
    // the conversion.
    int cap = ff->swr_get_out_samples(swr, f->nb_samples);
    if (cap <= 0) return;
    audio_tmp.resize(size_t(cap) * 2);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(audio_tmp.data())};
    int n = ff->swr_convert(swr, out, cap, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
    if (n <= 0) return;
    int64_t t = ToUnits(f->best_effort_timestamp, fmt->streams[aindex]->time_base);
    // Without a timestamp the sound is taken to follow directly on what was queued.
    int64_t at = t == AV_NOPTS_VALUE ? audio_pushed : t * kAudioRate / kUnitsPerSecond;
    const int16_t* p = audio_tmp.data();
    if (at > audio_pushed + kAudioRate / 100) {  // a hole: keep the sound in its place with silence
      // At most two seconds of silence are added for one frame, which bounds the allocation when a
      // timestamp is far off.
      std::vector<int16_t> silence(size_t(std::min<int64_t>(at - audio_pushed, kAudioRate * 2)) * 2, 0);
      if (queue) queue->Push(silence.data(), silence.size() / 2);
      audio_pushed += int64_t(silence.size() / 2);
    } else if (at + n <= audio_pushed) {
      return;  // all before what was queued (sound before a seek target)
    } else if (at < audio_pushed - kAudioRate / 100) {
      // With audio_pushed 44100, at 43100 and n 1500, the first 1000 frames are skipped (2000
      // samples, as they are stereo pairs) and 500 are queued. Overlaps of up to 10 ms are queued
      // whole.
      int64_t skip = audio_pushed - at;
      p += skip * 2;
      n -= int(skip);
    }
    if (queue) queue->Push(p, size_t(n));
    // Counted even without a queue, so that the read-ahead and the end time still work when no
    // sound device opened.
    audio_pushed += n;
  }

  void Receive(AVCodecContext* c, bool video) {
    while (ff->avcodec_receive_frame(c, frame) == 0) {
      if (video) {
        int64_t t = ToUnits(frame->best_effort_timestamp, fmt->streams[vindex]->time_base);
        // Pictures without a timestamp are spaced by the frame length: 0 first, then 400000 and
        // 800000 at 25 per second.
        if (t == AV_NOPTS_VALUE) t = last_video < 0 ? 0 : last_video + frame_units;
        last_video = std::max(last_video, t);
        // The clone holds its own reference, so the shared frame can be released and used again
        // for the next one.
        pending.push_back({t, ff->av_frame_clone(frame)});
      } else {
        QueueAudio(frame);
      }
      ff->av_frame_unref(frame);
    }
  }

  // Handles one packet of either stream, so one call may yield no picture or several. Any read
  // failure counts as the end of the file.
  void ReadOne() {
    if (ff->av_read_frame(fmt, packet) < 0) {
      for (AVCodecContext* c : {vdec, adec}) {
        if (!c) continue;
        // A null packet puts the decoder into draining, which brings out the pictures or sound it
        // still holds back.
        ff->avcodec_send_packet(c, nullptr);
        Receive(c, c == vdec);
      }
      eof = true;
      return;
    }
    if (packet->stream_index == vindex && vdec) {
      if (ff->avcodec_send_packet(vdec, packet) == 0) Receive(vdec, true);
    } else if (packet->stream_index == aindex && adec) {
      if (ff->avcodec_send_packet(adec, packet) == 0) Receive(adec, false);
    }
    ff->av_packet_unref(packet);
  }

  // The later end of the two streams: pictures ending at 100000000 and 445410 sound frames at
  // 44100 Hz (101000000) give 101000000. It grows while decoding goes on and is final only at eof.
  int64_t EndTime() const {
    int64_t video_end = last_video < 0 ? 0 : last_video + frame_units;
    return std::max(video_end, audio_pushed * kUnitsPerSecond / kAudioRate);
  }

  void Advance() {
    if (!running || !fmt) return;
    // Read once, so that decoding and picture choice work with the same time.
    int64_t now = Current();
    auto need_more = [&] {
      if (eof || pending.size() >= kMaxPendingFrames) return false;
      // A picture later than now must be waiting; only then is it certain that the one before it
      // is the newest due.
      bool video_short = vdec && (pending.empty() || pending.back().t <= now);
      bool audio_short = adec && audio_pushed * kUnitsPerSecond / kAudioRate < now + kAudioLead;
      return video_short || audio_short;
    };
    while (need_more()) ReadOne();
    AVFrame* show = nullptr;
    // Late pictures are dropped, not shown in turn: with 0, 400000 and 800000 waiting and now at
    // 900000, only the last is converted.
    while (!pending.empty() && pending.front().t <= now) {
      ff->av_frame_free(&show);
      show = pending.front().frame;
      pending.pop_front();
    }
    if (show) {
      ShowFrame(show);
      ff->av_frame_free(&show);
    }
    // The end is reported once, after the last picture has been taken and its time and the sound's
    // have run out; end_queued holds until a seek.
    if (eof && pending.empty() && now >= EndTime() && !end_queued) {
      end_queued = true;
      events.push_back(kMovieEventComplete);
      // Kept last because the notify may end this graph, and nothing after it uses the state.
      if (notify) notify();
    }
  }

  // Needs an open file, which SetPosition checks. Negative positions become 0.
  void Seek(int64_t position) {
    position = std::max<int64_t>(position, 0);
    for (auto& p : pending) ff->av_frame_free(&p.frame);
    pending.clear();
    // Aims a second early: position 50000000 seeks to 40000000, which is 4000000 microseconds when
    // the origin is 0. The decoding below then closes the gap.
    int64_t from = std::max<int64_t>(position - kUnitsPerSecond, 0);
    int64_t ts = (from + origin) / 10;  // AV_TIME_BASE is microseconds
    if (ff->av_seek_frame(fmt, -1, ts, AVSEEK_FLAG_BACKWARD) < 0)
      ff->av_seek_frame(fmt, -1, origin / 10, AVSEEK_FLAG_BACKWARD);
    if (vdec) ff->avcodec_flush_buffers(vdec);
    if (adec) ff->avcodec_flush_buffers(adec);
    // Throws away samples buffered from the old position; QueueAudio builds a new resampler when
    // sound arrives.
    if (swr) ff->swr_free(&swr);
    if (queue) queue->Clear();
    eof = false;
    end_queued = false;
    last_video = -1;
    target = position;
    // Setting the count to the target makes QueueAudio drop the sound decoded before it: position
    // 50000000 is frame 220500 at 44100 Hz.
    audio_pushed = position * kAudioRate / kUnitsPerSecond;
    base = position;
    run_clock = ClockUnits();
    // Decode up to the target so that the first picture shown is the one at the position.
    while (!eof && (pending.empty() || pending.back().t < position)) {
      ReadOne();
      // Leaves the newest picture at or before the position in front: for 50000000, a picture at
      // 49600000 is freed once one at 50000000 follows it.
      while (pending.size() > 1 && pending[1].t <= position) {
        ff->av_frame_free(&pending.front().frame);
        pending.pop_front();
      }
    }
  }
};

MovieGraph::MovieGraph() : s_(std::make_unique<MovieGraphState>()) { Graphs().push_back(s_.get()); }

MovieGraph::~MovieGraph() {
  auto& g = Graphs();
  g.erase(std::remove(g.begin(), g.end(), s_.get()), g.end());
  // Clears the shown pointer before the state goes away, so the picture functions do not read a
  // dead graph.
  if (ShownGraph() == s_.get()) ShownGraph() = nullptr;
  s_->Close();
}

uint32_t MovieGraph::RenderFile(const std::string& host_path) {
  MovieGraphState& s = *s_;
  s.Close();
  // The libraries are opened here, at the first movie, not at start-up; without them no movie plays.
  s.ff = Ffmpeg();
  if (!s.ff) return kMovieCannotRender;
  const FfmpegLib* ff = s.ff;
  ff->av_log_set_level(AV_LOG_ERROR);
  if (ff->avformat_open_input(&s.fmt, host_path.c_str(), nullptr, nullptr) < 0) return kMovieFileNotFound;
  if (ff->avformat_find_stream_info(s.fmt, nullptr) < 0) {
    s.Close();
    return kMovieCannotRender;
  }
  s.vindex = ff->av_find_best_stream(s.fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  s.aindex = ff->av_find_best_stream(s.fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  // A stream whose decoder will not open is left out, and the movie still plays with the other
  // one.
  if (s.vindex >= 0 && !s.OpenDecoder(s.vindex, &s.vdec)) s.vindex = -1;
  if (s.aindex >= 0 && !s.OpenDecoder(s.aindex, &s.adec)) s.aindex = -1;
  if (s.vindex < 0 && s.aindex < 0) {
    s.Close();
    return kMovieCannotRender;
  }
  if (s.vindex >= 0) {
    AVRational rate = s.fmt->streams[s.vindex]->avg_frame_rate;
    // Without a usable rate the default of 25 per second stays; a rate of 30000/1001 gives 333667
    // units a picture.
    if (rate.num > 0 && rate.den > 0)
      s.frame_units = ff->av_rescale_q(1, av_inv_q(rate), AVRational{1, int(kUnitsPerSecond)});
  }
  // The container's start time is in microseconds, hence the factor 10.
  s.origin = s.fmt->start_time == AV_NOPTS_VALUE ? 0 : s.fmt->start_time * 10;
  s.packet = ff->av_packet_alloc();
  s.frame = ff->av_frame_alloc();
  if (s.aindex >= 0) {
    s.device = AudioDevice::Open();
    // Without a sound device the movie plays on silently.
    if (s.device) {
      s.queue = s.device->CreateQueue(true);
      s.queue->SetVolume(int(s.volume));
    }
  }
  s.eof = false;
  s.base = 0;
  s.audio_pushed = 0;
  return 0;
}

void MovieGraph::SetNotify(std::function<void()> notify) { s_->notify = std::move(notify); }

// Hands out events oldest first; *code is left alone when there is none.
bool MovieGraph::GetEvent(long* code) {
  if (s_->events.empty()) return false;
  *code = s_->events.front();
  s_->events.pop_front();
  return true;
}

// Showing a graph replaces the one shown before. Hiding acts only on the graph now shown, so a
// late hide of an old graph does not blank its successor.
void MovieGraph::SetVisible(bool visible) {
  if (visible)
    ShownGraph() = s_.get();
  else if (ShownGraph() == s_.get())
    ShownGraph() = nullptr;
}

long MovieGraph::GetVolume() const { return s_->volume; }

void MovieGraph::PutVolume(long v) {
  // The clamped value is kept even without a queue, and RenderFile applies it to the queue it
  // creates.
  s_->volume = std::clamp<long>(v, kAudioSilence, 0);
  if (s_->queue) s_->queue->SetVolume(int(s_->volume));
}

// Also works while stopped, but the visible picture then changes only at the next Advance of a
// running graph.
int MovieGraph::SetPosition(int64_t position) {
  if (!s_->fmt) return -1;
  s_->Seek(position);
  return 0;
}

int MovieGraph::GetPositions(int64_t* current, int64_t* stop) const {
  if (!s_->fmt) return -1;
  *current = s_->Current();
  // The container's own duration, 0 if unknown, serves until the whole file is read; then the
  // measured end replaces it.
  int64_t d = s_->fmt->duration == AV_NOPTS_VALUE ? 0 : s_->fmt->duration * 10;
  *stop = s_->eof ? s_->EndTime() : d;
  return 0;
}

int MovieGraph::Run() {
  MovieGraphState& s = *s_;
  if (!s.fmt) return -1;
  // Restarts the clock from the stored base; calling Run on a running graph only advances it.
  if (!s.running) {
    s.running = true;
    s.run_clock = ClockUnits();
    if (s.queue) s.queue->SetPlaying(true);
  }
  s.Advance();
  return 0;
}

void MovieGraph::Stop() {
  MovieGraphState& s = *s_;
  if (!s.running) return;
  // Must come before running is cleared, because Current then returns the old base and the time
  // played would be lost.
  s.base = s.Current();
  s.running = false;
  if (s.queue) {
    s.queue->SetPlaying(false);
    s.queue->Clear();
  }
}

bool MovieGraph::IsRunning() const { return s_->running; }

void MovieGraph::Advance() { s_->Advance(); }

void MovieTick() {
  // A notify may end a graph; walk a copy.
  auto graphs = Graphs();
  // Looks each pointer up in the live list first, so a graph destroyed by an earlier notify is not
  // touched.
  for (MovieGraphState* g : graphs)
    if (std::find(Graphs().begin(), Graphs().end(), g) != Graphs().end()) g->Advance();
}

bool MoviePictureShown() { return ShownGraph() != nullptr; }

// The buffer belongs to the shown graph and is overwritten by later pictures, so the pointer must
// not outlive that graph.
const uint32_t* MoviePicture() { return ShownGraph() ? ShownGraph()->picture.data() : nullptr; }

// 0 means no graph is shown or it has no picture yet, since real numbers start at 1.
uint64_t MoviePictureSerial() { return ShownGraph() ? ShownGraph()->serial : 0; }

}  // namespace plat
