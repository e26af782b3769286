// The movie stand-in: one graph plays one movie file (FFmpeg: any container and codecs it knows,
// the opening movie is an MPEG-1 program stream) into a video picture over the 800 x 600 client area
// and its sound into the mixer, outside the primary volume, at its own volume in hundredths of a
// decibel. Positions are in 100-nanosecond units from the movie's start. The end of the movie is
// queued as an event and announced through the graph's notify function (the game posts its private
// window message from it).
// Time: a running graph follows the clocks of platform/clock.h, so under the fixed step it advances
// 1/60 s per tick. Decoding happens in MovieTick(), which the loop calls once per tick (main thread).
// The presenter shows MoviePicture() in place of the frame while MoviePictureShown() is true.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace plat {

constexpr int kMovieWidth = 800;
constexpr int kMovieHeight = 600;
constexpr long kMovieEventComplete = 1;
constexpr long kMovieEventUserAbort = 2;
// Failure codes of RenderFile, in the style of the old media API.
constexpr uint32_t kMovieFileNotFound = 0x80070002;
constexpr uint32_t kMovieCannotRender = 0x80040218;

struct MovieGraphState;

class MovieGraph {
 public:
  MovieGraph();
  ~MovieGraph();
  MovieGraph(const MovieGraph&) = delete;
  MovieGraph& operator=(const MovieGraph&) = delete;

  // Opens a host file and prepares its video and sound streams: 0 or a failure code.
  uint32_t RenderFile(const std::string& host_path);
  // The function called (on the main thread) whenever an event is queued; empty for none.
  void SetNotify(std::function<void()> notify);
  // Takes the oldest queued event; false when there is none.
  bool GetEvent(long* code);
  void SetVisible(bool visible);  // the video picture over the client area
  long GetVolume() const;
  void PutVolume(long hundredths_db);
  // Absolute start position, before or while running: 0, or non-zero when not rendered.
  int SetPosition(int64_t position);
  int GetPositions(int64_t* current, int64_t* stop) const;
  int Run();  // 0, or non-zero when nothing is rendered
  void Stop();
  bool IsRunning() const;

  // Decodes up to the clock's current time: picture, sound queued ahead, the end event.
  void Advance();

 private:
  std::unique_ptr<MovieGraphState> s_;
};

// Advances every running graph (called once per loop tick).
void MovieTick();
// The picture of the graph whose video is shown: 800 x 600 0xAARRGGBB words, row after row.
bool MoviePictureShown();
const uint32_t* MoviePicture();
uint64_t MoviePictureSerial();  // changes whenever a new picture is decoded

// Writes a test movie: MPEG-1 video (25 frames a second) of a moving test pattern and an MP2 tone
// (440 Hz, 44100 Hz stereo) in an MPEG program stream. The top half of each picture is one colour a
// second (red, green, blue, white, then again), the bottom half bars moving to the right.
bool WriteTestMovie(const std::string& path, double seconds, int width, int height, std::string* error);
// The colour (0xRRGGBB) of the top half of the test pattern at a time in seconds.
uint32_t TestMovieTopColour(double seconds);

}  // namespace plat
