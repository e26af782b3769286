// The test movie writer: an MPEG-1 program stream with MPEG-1 video of a moving pattern and an MP2
// tone, written with FFmpeg's libraries, for tests and the sample game.
#include <cmath>
#include <cstring>

#include "platform/ffmpeg_lib.h"
#include "platform/movie.h"

namespace plat {

namespace {

// Draws pictures and computes sound in memory, encodes both and muxes them into one file.
// WriteTestMovie prepares the encoders and the container, then keeps producing whichever stream is
// behind in time, and ends by flushing the encoders and writing the trailer. After a frame is
// sent, Writer::Drain moves the finished packets into the container. Writer releases the FFmpeg
// objects on early returns too. It calls through the shared pointer ff, which must be set before a
// Writer exists.
constexpr int kFps = 25;
constexpr int kToneRate = 44100;

const FfmpegLib* ff = nullptr;  // set by WriteTestMovie once the libraries are open

std::string AvError(int e) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  ff->av_strerror(e, buf, sizeof buf);
  return buf;
}

struct Writer {
  AVFormatContext* oc = nullptr;
  AVStream* vs = nullptr;
  AVStream* as = nullptr;
  AVCodecContext* venc = nullptr;
  AVCodecContext* aenc = nullptr;
  AVFrame* vframe = nullptr;
  AVFrame* aframe = nullptr;
  AVPacket* pkt = nullptr;
  SwsContext* sws = nullptr;
  bool opened = false;

  // Also runs after a failed setup: pointers may still be null, which these free functions accept.
  // The file is closed first because its handle lives in oc.
  ~Writer() {
    if (oc && opened && !(oc->oformat->flags & AVFMT_NOFILE)) ff->avio_closep(&oc->pb);
    ff->avformat_free_context(oc);
    ff->avcodec_free_context(&venc);
    ff->avcodec_free_context(&aenc);
    ff->av_frame_free(&vframe);
    ff->av_frame_free(&aframe);
    ff->av_packet_free(&pkt);
    ff->sws_freeContext(sws);
  }

  // Takes packets until the encoder wants more input (EAGAIN) or is flushed empty (EOF); both
  // count as success. Timestamps move from the encoder's clock to the stream's: picture 1 at 1/25
  // s becomes 3600 on a 90000 Hz clock.
  int Drain(AVCodecContext* c, AVStream* st) {
    int r;
    while ((r = ff->avcodec_receive_packet(c, pkt)) == 0) {
      ff->av_packet_rescale_ts(pkt, c->time_base, st->time_base);
      pkt->stream_index = st->index;
      if ((r = ff->av_interleaved_write_frame(oc, pkt)) < 0) return r;
    }
    return r == AVERROR(EAGAIN) || r == AVERROR_EOF ? 0 : r;
  }
};

}  // namespace

// The whole second picks the colour: 5.2 becomes 5, and 5 % 4 = 1 gives green. Expects a time of
// zero or more.
uint32_t TestMovieTopColour(double seconds) {
  static const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  return colours[int(seconds) % 4];
}

bool WriteTestMovie(const std::string& path, double seconds, int width, int height, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  // YUV420P halves the colour planes both ways, so sizes must be even; 321 x 240 sets the low bit
  // of width | height and is refused.
  if (seconds <= 0 || width < 16 || height < 16 || width > 4095 || height > 4095 || (width | height) & 1)
    return fail("bad size or length");
  ff = Ffmpeg();
  if (!ff) return fail("FFmpeg's libraries cannot be loaded");
  ff->av_log_set_level(AV_LOG_ERROR);  // the encoders' advice on stream buffers is noise here
  Writer w;
  int r = ff->avformat_alloc_output_context2(&w.oc, nullptr, "mpeg", path.c_str());
  if (r < 0 || !w.oc) return fail("no MPEG muxer: " + AvError(r));
  const AVCodec* vc = ff->avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
  const AVCodec* ac = ff->avcodec_find_encoder(AV_CODEC_ID_MP2);
  if (!vc || !ac) return fail("no MPEG-1 video or MP2 encoder");

  w.vs = ff->avformat_new_stream(w.oc, nullptr);
  w.venc = ff->avcodec_alloc_context3(vc);
  w.venc->width = width;
  w.venc->height = height;
  w.venc->time_base = AVRational{1, kFps};
  w.venc->framerate = AVRational{kFps, 1};
  w.venc->pix_fmt = AV_PIX_FMT_YUV420P;
  w.venc->bit_rate = 4000000;
  w.venc->gop_size = 12;
  w.venc->max_b_frames = 0;
  if ((r = ff->avcodec_open2(w.venc, vc, nullptr)) < 0) return fail("video encoder: " + AvError(r));
  ff->avcodec_parameters_from_context(w.vs->codecpar, w.venc);
  w.vs->time_base = w.venc->time_base;

  w.as = ff->avformat_new_stream(w.oc, nullptr);
  w.aenc = ff->avcodec_alloc_context3(ac);
  w.aenc->sample_fmt = AV_SAMPLE_FMT_S16;
  w.aenc->sample_rate = kToneRate;
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  ff->av_channel_layout_copy(&w.aenc->ch_layout, &stereo);
  w.aenc->bit_rate = 192000;
  w.aenc->time_base = AVRational{1, kToneRate};
  if ((r = ff->avcodec_open2(w.aenc, ac, nullptr)) < 0) return fail("audio encoder: " + AvError(r));
  ff->avcodec_parameters_from_context(w.as->codecpar, w.aenc);
  w.as->time_base = w.aenc->time_base;

  if ((r = ff->avio_open(&w.oc->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) return fail("cannot write: " + AvError(r));
  // Set before the header is written, so that a failure there still closes the file.
  w.opened = true;
  if ((r = ff->avformat_write_header(w.oc, nullptr)) < 0) return fail("header: " + AvError(r));

  w.pkt = ff->av_packet_alloc();
  w.vframe = ff->av_frame_alloc();
  w.vframe->format = AV_PIX_FMT_YUV420P;
  w.vframe->width = width;
  w.vframe->height = height;
  ff->av_frame_get_buffer(w.vframe, 0);
  w.aframe = ff->av_frame_alloc();
  w.aframe->format = AV_SAMPLE_FMT_S16;
  // The encoder fixes this size when opened (1152 samples for MP2), so the frame is set up after
  // avcodec_open2.
  w.aframe->nb_samples = w.aenc->frame_size;
  ff->av_channel_layout_copy(&w.aframe->ch_layout, &stereo);
  w.aframe->sample_rate = kToneRate;
  ff->av_frame_get_buffer(w.aframe, 0);
  w.sws = ff->sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                             nullptr, nullptr);
  std::vector<uint8_t> rgb(size_t(width) * height * 3);

  int64_t frames = std::llround(seconds * kFps);
  int64_t samples = std::llround(seconds * kToneRate);
  int64_t vnext = 0, anext = 0;
  // Sound comes in whole frames and can run past the request: one second takes 39 frames, or 44928
  // samples.
  while (vnext < frames || anext < samples) {
    // Compares vnext / 25 with anext / 44100 without dividing; a tie goes to video. Picture 1 is
    // due at sample 1764, so it waits for two audio frames (1152, then 2304).
    bool video = vnext < frames && (anext >= samples || vnext * kToneRate <= anext * kFps);
    if (video) {
      double t = double(vnext) / kFps;
      uint32_t top = TestMovieTopColour(t);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
          if (y < height / 2) {
            p[0] = uint8_t(top >> 16), p[1] = uint8_t(top >> 8), p[2] = uint8_t(top);
          } else {
            // Adding 64 keeps the remainder non-negative: at x = 0 in picture 1, -8 becomes 56, a
            // dark pixel.
            int64_t phase = ((x - vnext * 8) % 64 + 64) % 64;  // bars 32 pixels wide, 8 pixels a frame
            uint8_t v = phase < 32 ? 230 : 30;
            p[0] = p[1] = p[2] = v;
          }
        }
      }
      // The encoder may still hold the previous picture's buffer; this makes a private copy then,
      // so drawing cannot change that picture.
      ff->av_frame_make_writable(w.vframe);
      const uint8_t* src[1] = {rgb.data()};
      int stride[1] = {width * 3};
      ff->sws_scale(w.sws, src, stride, 0, height, w.vframe->data, w.vframe->linesize);
      w.vframe->pts = vnext++;
      if ((r = ff->avcodec_send_frame(w.venc, w.vframe)) < 0 || (r = w.Drain(w.venc, w.vs)) < 0)
        return fail("video: " + AvError(r));
    } else {
      ff->av_frame_make_writable(w.aframe);
      auto* s = reinterpret_cast<int16_t*>(w.aframe->data[0]);
      for (int i = 0; i < w.aframe->nb_samples; ++i) {
        // The angle counts from the movie's start, so the wave continues unbrokenly across frames.
        // 16384 is half of full scale.
        int16_t v = int16_t(std::lround(16384 * std::sin(2 * M_PI * 440 * double(anext + i) / kToneRate)));
        s[2 * i] = s[2 * i + 1] = v;
      }
      w.aframe->pts = anext;
      anext += w.aframe->nb_samples;
      if ((r = ff->avcodec_send_frame(w.aenc, w.aframe)) < 0 || (r = w.Drain(w.aenc, w.as)) < 0)
        return fail("audio: " + AvError(r));
    }
  }
  for (auto [c, st] : {std::pair{w.venc, w.vs}, std::pair{w.aenc, w.as}}) {
    // A null frame marks the end of input, so Drain can collect the packets held back. This has to
    // precede the trailer.
    ff->avcodec_send_frame(c, nullptr);
    if ((r = w.Drain(c, st)) < 0) return fail("flush: " + AvError(r));
  }
  if ((r = ff->av_write_trailer(w.oc)) < 0) return fail("trailer: " + AvError(r));
  return true;
}

}  // namespace plat
