#include "engine/art/svg.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <charconv>
#include <cstring>
#include <memory>

#include "engine/platform/shared_library.h"

namespace ef::art {
namespace {

// librsvg and cairo, opened on the first SVG that must be parsed or drawn: a warm start reads
// every picture from the art cache and never needs them (see shared_library.h). The headers give
// the types; the functions come from the library at run time.
struct Rsvg {
  SharedLibrary lib{{"librsvg-2.so.2"}, "SVG renderer"};
#define EF_RSVG_FUNCTIONS(X)                                                                         \
  X(rsvg_handle_new_from_data) X(rsvg_handle_set_dpi) X(rsvg_handle_get_intrinsic_dimensions)       \
  X(rsvg_handle_get_intrinsic_size_in_pixels) X(rsvg_handle_render_document) X(g_object_unref)      \
  X(g_error_free) X(cairo_image_surface_create) X(cairo_surface_status) X(cairo_surface_destroy)    \
  X(cairo_create) X(cairo_scale) X(cairo_destroy) X(cairo_surface_flush)                           \
  X(cairo_image_surface_get_data) X(cairo_image_surface_get_stride)
#define EF_RSVG_POINTER(name) decltype(&::name) name = nullptr;
  EF_RSVG_FUNCTIONS(EF_RSVG_POINTER)
#undef EF_RSVG_POINTER
  bool loaded = false;

  bool ready() {
    if (loaded || !lib.open()) return loaded;
    bool all = true;
#define EF_RSVG_LOOKUP(name) all = (name = lib.symbol<decltype(&::name)>(#name)) != nullptr && all;
    EF_RSVG_FUNCTIONS(EF_RSVG_LOOKUP)
#undef EF_RSVG_LOOKUP
    loaded = all;
    return loaded;
  }
};

Rsvg& rsvg() {
  static Rsvg r;
  return r;
}

struct HandleDeleter {
  void operator()(RsvgHandle* h) const { rsvg().g_object_unref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

// Documents are parsed from memory with no base file, so an <image href="..."> or <use> that points
// outside the document cannot reach the disk: our art is self-contained by rule.
Handle parse(std::string_view bytes, std::string& error) {
  if (bytes.empty()) {
    error = "empty file";
    return nullptr;
  }
  Rsvg& r = rsvg();
  if (!r.ready()) {
    error = "no SVG renderer: " + r.lib.error();
    return nullptr;
  }
  GError* err = nullptr;
  RsvgHandle* h = r.rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &err);
  if (!h) {
    error = err ? err->message : "not an SVG document";
    if (err) r.g_error_free(err);
    return nullptr;
  }
  r.rsvg_handle_set_dpi(h, 96.0);
  return Handle(h);
}

bool naturalSize(RsvgHandle* h, Vec2& size) {
  gboolean hasW = false, hasH = false, hasBox = false;
  RsvgLength w{}, hgt{};
  RsvgRectangle box{};
  rsvg().rsvg_handle_get_intrinsic_dimensions(h, &hasW, &w, &hasH, &hgt, &hasBox, &box);
  if (hasBox && box.width > 0 && box.height > 0) {
    size = {static_cast<float>(box.width), static_cast<float>(box.height)};
    return true;
  }
  gdouble pw = 0, ph = 0;
  if (rsvg().rsvg_handle_get_intrinsic_size_in_pixels(h, &pw, &ph) && pw > 0 && ph > 0) {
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

namespace {

// The quoted value of attribute `name` on the root element; `found` tells absent from empty.
std::string_view rootAttribute(std::string_view svgText, std::string_view name, bool& found, bool& ok) {
  found = false;
  ok = true;
  std::string_view tag = rootTag(svgText);
  size_t at = tag.find(name);
  if (at == std::string_view::npos) return {};
  found = true;
  size_t eq = tag.find('=', at);
  size_t open = eq == std::string_view::npos ? eq : tag.find_first_of("\"'", eq);
  size_t close = open == std::string_view::npos ? open : tag.find(tag[open], open + 1);
  if (close == std::string_view::npos) {
    ok = false;
    return {};
  }
  return tag.substr(open + 1, close - open - 1);
}

}  // namespace

float parseResolutionAttribute(std::string_view svgText, bool& ok) {
  bool found = false;
  std::string_view value = rootAttribute(svgText, "data-resolution", found, ok);
  if (!found || !ok) return 1;
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  float r = 0;
  auto [next, ec] = std::from_chars(value.data(), value.data() + value.size(), r);
  ok = ec == std::errc{} && next == value.data() + value.size() && r > 0 && r <= 1;
  return ok ? r : 1;
}

SliceBorders parseSliceAttribute(std::string_view svgText, bool& ok) {
  bool found = false;
  std::string_view value = rootAttribute(svgText, "data-slice", found, ok);
  if (!found || !ok) return {};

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
  // The versions built against, not the ones loaded: asking the loaded library would open it on
  // every start. A library updated in place without a rebuild keeps serving the older drawings.
  return "rsvg " LIBRSVG_VERSION " cairo " CAIRO_VERSION_STRING;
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
  bool resolutionOk = true;
  out.resolution = parseResolutionAttribute(bytes, resolutionOk);
  if (!resolutionOk) {
    error = "data-resolution must be one number above 0 and at most 1";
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
  Rsvg& r = rsvg();
  cairo_surface_t* surface = r.cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (r.cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    error = "cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " surface";
    r.cairo_surface_destroy(surface);
    return false;
  }
  cairo_t* cr = r.cairo_create(surface);
  // Stretch the document's own box onto the raster; the viewport keeps its aspect, so librsvg
  // adds no letterbox of its own.
  r.cairo_scale(cr, width / static_cast<double>(size.x), height / static_cast<double>(size.y));
  RsvgRectangle viewport{0, 0, size.x, size.y};
  GError* err = nullptr;
  bool ok = r.rsvg_handle_render_document(h.get(), cr, &viewport, &err);
  if (!ok) {
    error = err ? err->message : "render failed";
    if (err) r.g_error_free(err);
  }
  r.cairo_destroy(cr);
  if (ok) {
    r.cairo_surface_flush(surface);
    unpremultiplyArgb32(r.cairo_image_surface_get_data(surface), r.cairo_image_surface_get_stride(surface),
                        width, height, out);
  }
  r.cairo_surface_destroy(surface);
  return ok;
}

}  // namespace ef::art
