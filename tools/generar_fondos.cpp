// Draws the climogram background pictures pa1.jpg ... pa10.jpg, the results pages'
// background fondo1.jpg and the chart's design picture: soft landscapes and skies, pale
// enough that the blue bars and the red line stay readable over them.
//
//   c++ -O2 -std=c++20 tools/generar_fondos.cpp -ljpeg -o /tmp/generar_fondos
//   /tmp/generar_fondos classifier/supplied classifier/app
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

struct Rgb {
  double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) {
  t = std::fmin(1.0, std::fmax(0.0, t));
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

struct Image {
  int w, h;
  std::vector<unsigned char> px;
  Image(int width, int height) : w(width), h(height), px(static_cast<size_t>(width * height * 3)) {}
  void Set(int x, int y, Rgb c) {
    unsigned char* p = &px[static_cast<size_t>((y * w + x) * 3)];
    p[0] = static_cast<unsigned char>(std::lround(std::fmin(255.0, std::fmax(0.0, c.r))));
    p[1] = static_cast<unsigned char>(std::lround(std::fmin(255.0, std::fmax(0.0, c.g))));
    p[2] = static_cast<unsigned char>(std::lround(std::fmin(255.0, std::fmax(0.0, c.b))));
  }
};

void Save(const Image& img, const std::string& path, int quality) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::perror(path.c_str());
    std::exit(1);
  }
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = static_cast<JDIMENSION>(img.w);
  c.image_height = static_cast<JDIMENSION>(img.h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  c.optimize_coding = TRUE;
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&img.px[static_cast<size_t>(c.next_scanline) * img.w * 3]);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
}

// A small deterministic noise, for texture that survives the JPEG without banding.
double Noise(int x, int y, unsigned seed) {
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0 - 0.5;
}

struct Paisaje {
  Rgb skyTop, skyHorizon;  // sky gradient
  Rgb far, near;           // two ranges of hills
  double horizon;          // horizon height, 0 (top) to 1 (bottom)
  double roughness;        // hill amplitude
  double sunX, sunY;       // sun or moon, relative; sunY < 0 for none
  Rgb sun;
  bool water;  // a still lake or sea below the horizon
  unsigned seed;
};

// Everything is blended towards white so the chart's series stay readable.
Rgb Pale(Rgb c, double amount) { return Mix(c, {255, 255, 255}, amount); }

Image Dibujar(const Paisaje& p, int w, int h) {
  Image img(w, h);
  const double phase = p.seed * 1.7;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double u = x / double(w), v = y / double(h);
      Rgb c = Mix(p.skyTop, p.skyHorizon, v / p.horizon);
      if (p.sunY >= 0) {
        const double d = std::hypot((u - p.sunX) * w / h, v - p.sunY);
        c = Mix(c, p.sun, std::exp(-d * d * 90.0));
        c = Mix(c, Pale(p.sun, 0.3), 0.35 * std::exp(-d * 6.0));
      }
      // Soft clouds: a few wide sine bands.
      const double cloud = 0.5 + 0.5 * std::sin(u * 9.0 + phase) * std::sin(v * 23.0 + u * 4.0 + phase);
      c = Mix(c, {255, 255, 255}, 0.25 * cloud * std::fmax(0.0, 1.0 - v / p.horizon));
      const double farLine =
          p.horizon - p.roughness * (0.55 + 0.45 * std::sin(u * 7.0 + phase) * std::cos(u * 3.1 + phase * 0.5));
      const double nearLine = p.horizon + 0.12 - p.roughness * 0.8 * (0.5 + 0.5 * std::sin(u * 4.3 + phase * 1.3));
      if (v > farLine) c = Mix(p.far, p.skyHorizon, 0.35 * std::exp(-(v - farLine) * 20.0));
      if (p.water && v > p.horizon + 0.02 && v <= nearLine) {
        const Rgb sky = Mix(p.skyHorizon, p.skyTop, (v - p.horizon) * 2.0);
        c = Mix(sky, p.far, 0.15 + 0.05 * std::sin(v * 260.0));
      }
      if (v > nearLine) c = Mix(p.near, Pale(p.near, 0.4), (v - nearLine) * 2.5);
      const double n = Noise(x, y, p.seed) * 5.0;
      c = {c.r + n, c.g + n, c.b + n};
      img.Set(x, y, c);
    }
  }
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <supplied folder> <design picture folder>\n", argv[0]);
    return 2;
  }
  const std::string supplied = argv[1], design = argv[2];
  const int W = 480, H = 360;
  const double k = 0.45;  // how far towards white
  const Paisaje paisajes[10] = {
      // dawn over rolling hills
      {Pale({150, 180, 230}, k), Pale({250, 200, 150}, k), Pale({120, 140, 120}, k), Pale({110, 160, 90}, k), 0.62,
       0.10, 0.25, 0.55, Pale({255, 230, 170}, 0.2), false, 1},
      // noon sky over green meadows
      {Pale({90, 150, 230}, k), Pale({200, 225, 250}, k), Pale({100, 150, 110}, k), Pale({120, 190, 90}, k), 0.60, 0.08,
       0.80, 0.15, Pale({255, 250, 210}, 0.1), false, 2},
      // sea horizon
      {Pale({110, 170, 220}, k), Pale({220, 235, 245}, k), Pale({80, 140, 170}, k), Pale({210, 200, 160}, k), 0.55,
       0.01, 0.70, 0.40, Pale({255, 245, 200}, 0.2), true, 3},
      // desert dunes
      {Pale({150, 190, 230}, k), Pale({245, 225, 190}, k), Pale({210, 170, 120}, k), Pale({230, 195, 140}, k), 0.58,
       0.06, 0.30, 0.20, Pale({255, 250, 220}, 0.1), false, 4},
      // snowy mountains
      {Pale({120, 160, 210}, k),
       Pale({225, 235, 245}, k),
       Pale({170, 180, 200}, k),
       Pale({235, 240, 245}, 0.2),
       0.56,
       0.22,
       -1,
       -1,
       {255, 255, 255},
       false,
       5},
      // autumn hills
      {Pale({170, 190, 220}, k), Pale({245, 220, 180}, k), Pale({170, 130, 90}, k), Pale({190, 160, 80}, k), 0.62, 0.10,
       0.85, 0.30, Pale({255, 230, 180}, 0.2), false, 6},
      // lavender evening over a lake
      {Pale({150, 140, 200}, k), Pale({240, 200, 210}, k), Pale({120, 110, 150}, k), Pale({130, 150, 120}, k), 0.52,
       0.07, 0.50, 0.45, Pale({255, 225, 200}, 0.2), true, 7},
      // misty forest
      {Pale({180, 200, 200}, k),
       Pale({225, 235, 225}, k),
       Pale({110, 140, 120}, k),
       Pale({90, 130, 100}, k),
       0.64,
       0.14,
       -1,
       -1,
       {255, 255, 255},
       false,
       8},
      // wide plain under clouds
      {Pale({130, 170, 210}, k), Pale({235, 240, 235}, k), Pale({150, 170, 130}, k), Pale({180, 200, 120}, k), 0.70,
       0.03, 0.15, 0.20, Pale({255, 255, 230}, 0.2), false, 9},
      // tropical coast
      {Pale({80, 170, 220}, k), Pale({210, 240, 240}, k), Pale({60, 150, 160}, k), Pale({220, 210, 170}, k), 0.57, 0.02,
       0.60, 0.20, Pale({255, 250, 210}, 0.1), true, 10},
  };
  for (int i = 0; i < 10; ++i) Save(Dibujar(paisajes[i], W, H), supplied + "/pa" + std::to_string(i + 1) + ".jpg", 85);

  // The design picture: a plain pale sky, shown until the first picture is loaded.
  const Paisaje cielo{Pale({120, 170, 225}, 0.55),
                      Pale({235, 245, 250}, 0.3),
                      Pale({160, 190, 170}, 0.5),
                      Pale({170, 210, 150}, 0.5),
                      0.80,
                      0.04,
                      -1,
                      -1,
                      {255, 255, 255},
                      false,
                      11};
  Save(Dibujar(cielo, W, H), design + "/fondo_diseno.jpg", 85);

  // The results pages' background: a pale paper tile that repeats without seams.
  Image tile(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const double t = 3.0 * std::sin(x * 2 * M_PI / 64.0) * std::sin(y * 2 * M_PI / 32.0) + Noise(x, y, 12) * 3.0;
      tile.Set(x, y, {250 + t, 248 + t, 238 + t});
    }
  Save(tile, supplied + "/fondo1.jpg", 85);
  return 0;
}
