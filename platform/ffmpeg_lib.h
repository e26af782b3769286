// FFmpeg's libraries, opened when the movie first needs them rather than at program start (they take
// a long time to load and the game needs them only for the opening movie). Promises: one table of the
// functions the movie player and the test-movie writer call, filled once; when a library or a function
// is missing the answer is null, every time, and the caller fails the way it does for a movie it
// cannot play.
#pragma once
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace plat {

// Every function used, with the library that holds it.
#define CV5_FFMPEG_FUNCTIONS(X)               \
  X(avutil, av_channel_layout_copy)           \
  X(avutil, av_frame_alloc)                   \
  X(avutil, av_frame_clone)                   \
  X(avutil, av_frame_free)                    \
  X(avutil, av_frame_get_buffer)              \
  X(avutil, av_frame_make_writable)           \
  X(avutil, av_frame_unref)                   \
  X(avutil, av_log_set_level)                 \
  X(avutil, av_rescale_q)                     \
  X(avutil, av_strerror)                      \
  X(avcodec, av_packet_alloc)                 \
  X(avcodec, av_packet_free)                  \
  X(avcodec, av_packet_rescale_ts)            \
  X(avcodec, av_packet_unref)                 \
  X(avcodec, avcodec_alloc_context3)          \
  X(avcodec, avcodec_find_decoder)            \
  X(avcodec, avcodec_find_encoder)            \
  X(avcodec, avcodec_flush_buffers)           \
  X(avcodec, avcodec_free_context)            \
  X(avcodec, avcodec_open2)                   \
  X(avcodec, avcodec_parameters_from_context) \
  X(avcodec, avcodec_parameters_to_context)   \
  X(avcodec, avcodec_receive_frame)           \
  X(avcodec, avcodec_receive_packet)          \
  X(avcodec, avcodec_send_frame)              \
  X(avcodec, avcodec_send_packet)             \
  X(avformat, av_find_best_stream)            \
  X(avformat, av_interleaved_write_frame)     \
  X(avformat, av_read_frame)                  \
  X(avformat, av_seek_frame)                  \
  X(avformat, av_write_trailer)               \
  X(avformat, avformat_alloc_output_context2) \
  X(avformat, avformat_close_input)           \
  X(avformat, avformat_find_stream_info)      \
  X(avformat, avformat_free_context)          \
  X(avformat, avformat_new_stream)            \
  X(avformat, avformat_open_input)            \
  X(avformat, avformat_write_header)          \
  X(avformat, avio_closep)                    \
  X(avformat, avio_open)                      \
  X(swscale, sws_freeContext)                 \
  X(swscale, sws_getCachedContext)            \
  X(swscale, sws_getContext)                  \
  X(swscale, sws_scale)                       \
  X(swresample, swr_alloc_set_opts2)          \
  X(swresample, swr_convert)                  \
  X(swresample, swr_free)                     \
  X(swresample, swr_get_out_samples)          \
  X(swresample, swr_init)

struct FfmpegLib {
#define CV5_FFMPEG_POINTER(lib, name) decltype(&::name) name;
  CV5_FFMPEG_FUNCTIONS(CV5_FFMPEG_POINTER)
#undef CV5_FFMPEG_POINTER
};

// The libraries of the major versions the program was built against; the first call opens them (any
// thread may call; the others wait for it). Null when they cannot be opened.
const FfmpegLib* Ffmpeg();

}  // namespace plat
