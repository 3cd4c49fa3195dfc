// Pictures of the screen for tests, and reference images to compare them with.
#include <algorithm>
#include <cstdlib>

#include "platform/surface.h"
#include "platform/testkit/testkit.h"

namespace testkit {

// Cuts a picture out of the desktop surface and checks it against a PNG file, reporting the
// outcome as text where an empty string means success. The rectangle is clipped to the desktop
// first, so the picture can be smaller than asked, and one wholly outside gives an empty image.
// Pixels are stored row by row, the order the comparison relies on to turn an index back into a
// point.
platform::RgbImage ScreenArea(const RECT& screen) {
  const platform::Surface& desktop = platform::DesktopSurface();
  platform::RgbImage out;
  int left = std::max<int>(0, screen.left), top = std::max<int>(0, screen.top);
  int right = std::min<int>(desktop.Width(), screen.right);
  int bottom = std::min<int>(desktop.Height(), screen.bottom);
  if (right <= left || bottom <= top) return out;
  out.width = right - left;
  out.height = bottom - top;
  out.pixels.reserve(size_t(out.width) * size_t(out.height));
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) out.pixels.push_back(desktop.Rgb(x, y));
  return out;
}

std::string CompareWithReference(const platform::RgbImage& image, const std::string& path) {
  if (const char* u = std::getenv("INKSTRA_UPDATE_REFERENCES"); u && *u == '1')
    return platform::WritePng(image, path) ? "" : "cannot write " + path;
  platform::RgbImage ref;
  if (!platform::ReadPng(path, ref)) return "cannot read " + path;
  // The loop below uses one index for both pictures, so their sizes must agree before it runs.
  if (ref.width != image.width || ref.height != image.height)
    return path + ": the reference is " + std::to_string(ref.width) + " x " +
           std::to_string(ref.height) + ", the picture " + std::to_string(image.width) + " x " +
           std::to_string(image.height);
  size_t differ = 0, first = 0;
  for (size_t i = 0; i < ref.pixels.size(); ++i)
    if (ref.pixels[i] != image.pixels[i] && differ++ == 0) first = i;
  if (!differ) return "";
  // With a width of 32, index 70 is the point (6, 2).
  return path + ": " + std::to_string(differ) + " pixels differ, the first at (" +
         std::to_string(first % size_t(ref.width)) + ", " +
         std::to_string(first / size_t(ref.width)) + ")";
}

}  // namespace testkit
