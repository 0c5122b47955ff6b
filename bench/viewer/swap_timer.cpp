// LD_PRELOAD=liblx3d_swap_timer.so PROGRAM: times every glXSwapBuffers of any GLX program, so
// that two programs (the viewer and osgviewer) are timed at the same place, the moment a frame
// is handed to the window system. The timed window starts at the program's first frame, or
// with LX3D_SWAP_FROM at the first frame once a file exists. Environment:
//   LX3D_SWAP_FROM=FILE  frames before FILE exists are not timed (a program whose window shows
//                        before its data is loaded writes FILE once it is, e.g. the viewer's
//                        script command `mark FILE`, so that both programs are timed alike)
//   LX3D_SWAP_SECONDS=S  end the program (exit status 0) S seconds after the window started
//   LX3D_SWAP_SKIP=N     leave the first N frames of the window out of the figures (default 10)
//   LX3D_SWAP_OUT=FILE   append the figures to FILE (default: stderr)
//   LX3D_SWAP_SHOT=FILE  with LX3D_SWAP_SECONDS: the last frame as a binary PPM image
// Figures: the drawable's size, when the window started (seconds after the program started),
// frames, and the interval between frames: median, 90th and 99th percentile, max (ms).
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// When the library was loaded: about when the program started.
const Clock::time_point loaded = Clock::now();

struct Recorder {
  std::vector<double> intervals;
  Clock::time_point first, last;
  long frames = 0;
  long skip = 10;
  double seconds = 0;
  const char* from = std::getenv("LX3D_SWAP_FROM");
  unsigned width = 0, height = 0;

  Recorder() {
    if (from && !*from) from = nullptr;
    if (const char* s = std::getenv("LX3D_SWAP_SECONDS")) seconds = std::atof(s);
    if (const char* s = std::getenv("LX3D_SWAP_SKIP")) skip = std::atol(s);
    intervals.reserve(1 << 16);
  }

  void report() {
    std::vector<double> v = intervals;
    std::sort(v.begin(), v.end());
    auto at = [&v](double q) { return v.empty() ? 0.0 : v[std::min(v.size() - 1, static_cast<size_t>(q * v.size()))]; };
    const char* name = std::getenv("LX3D_SWAP_OUT");
    FILE* out = name ? std::fopen(name, "a") : stderr;
    if (!out) return;
    char self[256] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) < 0) self[0] = 0;
    const double window = frames ? std::chrono::duration<double>(first - loaded).count() : 0.0;
    std::fprintf(out, "swaps %s: view %ux%u from %.2f s: frames %zu median %.3f p90 %.3f p99 %.3f max %.3f ms\n",
                 self, width, height, window, v.size(), at(0.5), at(0.9), at(0.99), v.empty() ? 0.0 : v.back());
    if (out != stderr) std::fclose(out);
  }

  bool due() const {
    return seconds > 0 && frames > 0 && Clock::now() - first > std::chrono::duration<double>(seconds);
  }

  // Frames before the file named by LX3D_SWAP_FROM exists are the program's start-up.
  bool waiting() {
    struct stat info;
    if (!from || stat(from, &info) != 0) return from != nullptr;
    from = nullptr;
    return false;
  }

  static void drawableSize(void* display, unsigned long drawable, unsigned& w, unsigned& h) {
    using QueryDrawable = void (*)(void*, unsigned long, int, unsigned*);
    auto query = reinterpret_cast<QueryDrawable>(dlsym(RTLD_DEFAULT, "glXQueryDrawable"));
    w = h = 0;
    if (!query) return;
    query(display, drawable, 0x801D /* GLX_WIDTH */, &w);
    query(display, drawable, 0x801E /* GLX_HEIGHT */, &h);
  }

  // The frame about to be shown, read back from the buffer the program drew it in.
  static void shoot(void* display, unsigned long drawable) {
    const char* name = std::getenv("LX3D_SWAP_SHOT");
    if (!name) return;
    using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
    using PixelStorei = void (*)(unsigned, int);
    auto readPixels = reinterpret_cast<ReadPixels>(dlsym(RTLD_DEFAULT, "glReadPixels"));
    auto pixelStorei = reinterpret_cast<PixelStorei>(dlsym(RTLD_DEFAULT, "glPixelStorei"));
    if (!readPixels || !pixelStorei) return;
    unsigned w = 0, h = 0;
    drawableSize(display, drawable, w, h);
    if (w == 0 || h == 0) return;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
    pixelStorei(0x0D05 /* GL_PACK_ALIGNMENT */, 1);
    readPixels(0, 0, static_cast<int>(w), static_cast<int>(h), 0x1907 /* GL_RGB */, 0x1401 /* GL_UNSIGNED_BYTE */, pixels.data());
    if (FILE* out = std::fopen(name, "wb")) {
      std::fprintf(out, "P6\n%u %u\n255\n", w, h);
      for (size_t row = h; row-- > 0;) std::fwrite(&pixels[row * w * 3], 1, static_cast<size_t>(w) * 3, out);
      std::fclose(out);
    }
  }

  void swapped(void* display, unsigned long drawable) {
    if (waiting()) return;
    const Clock::time_point now = Clock::now();
    if (frames == 0) {
      first = now;
      drawableSize(display, drawable, width, height);
    }
    if (frames > skip) intervals.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
    ++frames;
    if (seconds > 0 && now - first > std::chrono::duration<double>(seconds)) {
      report();
      std::fflush(nullptr);
      _exit(0);  // as a user closing the window would, without waiting for the program's teardown
    }
  }
};

Recorder& recorder() {
  static Recorder* r = new Recorder;
  return *r;
}

// Without a time limit the figures are written when the program ends; programs that never
// swapped (the preload reaches every child of a wrapper such as xvfb-run) say nothing.
struct ReportAtExit {
  ~ReportAtExit() {
    if (recorder().seconds <= 0 && recorder().frames > 0) recorder().report();
  }
} reportAtExit;

}  // namespace

extern "C" void glXSwapBuffers(void* display, unsigned long drawable) {
  using Swap = void (*)(void*, unsigned long);
  static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
  if (recorder().due()) Recorder::shoot(display, drawable);
  real(display, drawable);
  recorder().swapped(display, drawable);
}
