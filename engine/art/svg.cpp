#include "engine/art/svg.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <charconv>
#include <cstring>
#include <memory>

namespace ef::art {
namespace {

struct HandleDeleter {
  void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

// Documents are parsed from memory with no base file, so an <image href="..."> or <use> that points
// outside the document cannot reach the disk: our art is self-contained by rule.
Handle parse(std::string_view bytes, std::string& error) {
  if (bytes.empty()) {
    error = "empty file";
    return nullptr;
  }
  GError* err = nullptr;
  RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &err);
  if (!h) {
    error = err ? err->message : "not an SVG document";
    if (err) g_error_free(err);
    return nullptr;
  }
  rsvg_handle_set_dpi(h, 96.0);
  return Handle(h);
}

bool naturalSize(RsvgHandle* h, Vec2& size) {
  gboolean hasW = false, hasH = false, hasBox = false;
  RsvgLength w{}, hgt{};
  RsvgRectangle box{};
  rsvg_handle_get_intrinsic_dimensions(h, &hasW, &w, &hasH, &hgt, &hasBox, &box);
  if (hasBox && box.width > 0 && box.height > 0) {
    size = {static_cast<float>(box.width), static_cast<float>(box.height)};
    return true;
  }
  gdouble pw = 0, ph = 0;
  if (rsvg_handle_get_intrinsic_size_in_pixels(h, &pw, &ph) && pw > 0 && ph > 0) {
    size = {static_cast<float>(pw), static_cast<float>(ph)};
    return true;
  }
  return false;
}

// The opening tag of the root element, quotes respected, or empty when there is none.
std::string_view rootTag(std::string_view text) {
  size_t pos = 0;
  while ((pos = text.find('<', pos)) != std::string_view::npos) {
    std::string_view rest = text.substr(pos);
    if (rest.starts_with("<?") || rest.starts_with("<!")) {  // declaration, comment, doctype
      size_t end = rest.starts_with("<!--") ? text.find("-->", pos) : text.find('>', pos);
      if (end == std::string_view::npos) return {};
      pos = end + 1;
      continue;
    }
    char quote = 0;
    for (size_t i = pos + 1; i < text.size(); ++i) {
      char c = text[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        return text.substr(pos, i - pos + 1);
      }
    }
    return {};
  }
  return {};
}

}  // namespace

SliceBorders parseSliceAttribute(std::string_view svgText, bool& ok) {
  ok = true;
  std::string_view tag = rootTag(svgText);
  size_t at = tag.find("data-slice");
  if (at == std::string_view::npos) return {};
  size_t eq = tag.find('=', at);
  if (eq == std::string_view::npos) { ok = false; return {}; }
  size_t open = tag.find_first_of("\"'", eq);
  if (open == std::string_view::npos) { ok = false; return {}; }
  size_t close = tag.find(tag[open], open + 1);
  if (close == std::string_view::npos) { ok = false; return {}; }
  std::string_view value = tag.substr(open + 1, close - open - 1);

  float v[4];
  int n = 0;
  const char* p = value.data();
  const char* end = value.data() + value.size();
  while (p < end) {
    while (p < end && (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n')) ++p;
    if (p == end) break;
    if (n == 4) { ok = false; return {}; }
    auto [next, ec] = std::from_chars(p, end, v[n]);
    if (ec != std::errc{} || v[n] < 0) { ok = false; return {}; }
    p = next;
    ++n;
  }
  if (n == 1) return {v[0], v[0], v[0], v[0]};
  if (n != 4) { ok = false; return {}; }
  return {v[0], v[1], v[2], v[3]};
}

std::string rendererVersion() {
  return "rsvg " + std::to_string(rsvg_major_version) + "." + std::to_string(rsvg_minor_version) + "." +
         std::to_string(rsvg_micro_version) + " cairo " + cairo_version_string();
}

bool readSvgInfo(std::string_view bytes, SvgInfo& out, std::string& error) {
  Handle h = parse(bytes, error);
  if (!h) return false;
  if (!naturalSize(h.get(), out.size)) {
    error = "no viewBox and no size";
    return false;
  }
  bool sliceOk = true;
  out.slice = parseSliceAttribute(bytes, sliceOk);
  if (!sliceOk) {
    error = "data-slice must hold four numbers (left top right bottom) or one";
    return false;
  }
  return true;
}

void unpremultiplyArgb32(const unsigned char* src, int stride, int width, int height, PixelImage& out) {
  out.width = width;
  out.height = height;
  out.rgba.resize(static_cast<size_t>(width) * height * 4);
  uint8_t* dst = out.rgba.data();
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = src + static_cast<size_t>(y) * stride;
    for (int x = 0; x < width; ++x, dst += 4) {
      uint32_t p;
      std::memcpy(&p, row + x * 4, 4);  // a native-endian word: A in the top byte, then R, G, B
      uint32_t a = p >> 24;
      if (a == 0) {
        dst[0] = dst[1] = dst[2] = dst[3] = 0;
        continue;
      }
      uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      if (a != 255) {
        r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
        g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
        b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
      }
      dst[0] = static_cast<uint8_t>(r);
      dst[1] = static_cast<uint8_t>(g);
      dst[2] = static_cast<uint8_t>(b);
      dst[3] = static_cast<uint8_t>(a);
    }
  }
}

bool rasteriseSvg(std::string_view bytes, int width, int height, PixelImage& out, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "size must be positive";
    return false;
  }
  Handle h = parse(bytes, error);
  if (!h) return false;
  Vec2 size;
  if (!naturalSize(h.get(), size)) {
    error = "no viewBox and no size";
    return false;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    error = "cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " surface";
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_t* cr = cairo_create(surface);
  // Stretch the document's own box onto the raster; the viewport keeps its aspect, so librsvg
  // adds no letterbox of its own.
  cairo_scale(cr, width / static_cast<double>(size.x), height / static_cast<double>(size.y));
  RsvgRectangle viewport{0, 0, size.x, size.y};
  GError* err = nullptr;
  bool ok = rsvg_handle_render_document(h.get(), cr, &viewport, &err);
  if (!ok) {
    error = err ? err->message : "render failed";
    if (err) g_error_free(err);
  }
  cairo_destroy(cr);
  if (ok) {
    cairo_surface_flush(surface);
    unpremultiplyArgb32(cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface),
                        width, height, out);
  }
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace ef::art
