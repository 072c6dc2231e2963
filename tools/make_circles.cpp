// Draws the circle sprites the `circle` drawable uses and writes them as PNGs into the
// folder given on the command line (the build's resources): "circle.png" (a white disc
// with an anti-aliased rim), "circle_shadow.png" (a soft dark drop shadow, 1.25 times the
// disc) and "circle_innershadow.png" (a dark crescent inside the top of the disc, 525 rows
// for 512 columns). Straight alpha, as picture files have it. Run by the build only.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width, height;
  std::vector<uint8_t> rgba;
  Picture(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}
  void set(int x, int y, double grey, double alpha) {
    uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    const auto byte = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    p[0] = p[1] = p[2] = byte(grey);
    p[3] = byte(alpha);
  }
};

// Coverage of a disc of radius r at distance d from its centre, with a one-pixel rim.
double coverage(double d, double r) { return std::clamp(r - d + 0.5, 0.0, 1.0); }

double smoothstep(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

Picture disc() {
  Picture p(512, 512);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const double d = std::hypot(x + 0.5 - 256, y + 0.5 - 256);
      p.set(x, y, 1, coverage(d, 254));
    }
  return p;
}

Picture dropShadow() {
  Picture p(640, 640);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const double d = std::hypot(x + 0.5 - 320, y + 0.5 - 320);
      // Dense under the disc's edge, fading out over the outer eighth.
      p.set(x, y, 0, 0.45 * (1 - smoothstep(220, 318, d)));
    }
  return p;
}

Picture innerShadow() {
  Picture p(512, 525);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const double cx = x + 0.5 - 256, cy = (y + 0.5) * 512.0 / 525.0 - 256;
      const double inside = coverage(std::hypot(cx, cy), 254);
      // Darkest just inside the top rim, gone towards the centre.
      const double shade = 1 - smoothstep(0, 60, 254 - std::hypot(cx, cy + 18));
      p.set(x, y, 0, 0.5 * inside * shade);
    }
  return p;
}

bool write(const std::string& folder, const char* name, const Picture& p) {
  const std::string path = folder + "/" + name;
  if (stbi_write_png(path.c_str(), p.width, p.height, 4, p.rgba.data(), p.width * 4)) return true;
  std::fprintf(stderr, "make_circles: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_circles OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const bool ok = write(folder, "circle.png", disc()) && write(folder, "circle_shadow.png", dropShadow()) &&
                  write(folder, "circle_innershadow.png", innerShadow());
  return ok ? 0 : 1;
}
