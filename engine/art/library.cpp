/*
 * Answers a request for a picture with RGBA pixels, drawing an SVG only when no finished raster is
 * found. A path first gets a record with the file's bytes, hash and, later, its parsed header; the
 * request then tries memory, the writable cache folder and the baked folder before it rasterises.
 * The header is filled in lazily by the natural-size lookup, so code that reads slices or
 * resolution has to call that first. Requests that cannot be met end in a checker picture instead
 * of an exception.
 */
#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/art.h"
#include "engine/art/raster_file.h"
#include "engine/art/svg.h"
#include "engine/engine.h"

namespace ef {

// One record per path, made on the first request and kept when the picture memory is cleared. A
// file that was missing then stays missing for this library, and a changed file is not read again.
struct ArtLibrary::Source {
  bool readable = false;
  bool svg = false;
  std::string bytes;
  uint64_t hash = 0;       // of the file's bytes
  uint64_t cacheKey = 0;   // the hash mixed with the renderer's version: names the disk entries
  // Set once `info` has been read or parsed; until then its slices and resolution mean nothing.
  bool infoKnown = false;
  art::SvgInfo info;      // natural size for a PNG too, once decoded
  // Also set when a readable file fails to parse, so an SVG can have `readable` true and an error
  // here.
  std::string error;      // why the file cannot be used, when it cannot
};

namespace {

bool endsWithSvg(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".svg";
}

// Zero-padded to 16 digits plus the terminator, hence 17 bytes: 255 becomes 00000000000000ff.
std::string hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// The natural size, slices and resolution of an SVG, kept beside its rasters so a warm load that
// only knows a scale needs no parse. Seven floats (six in older caches: resolution 1), native
// layout: the file never leaves this machine's cache.
bool readInfoFile(const std::string& path, art::SvgInfo& info) {
  std::string bytes;
  if (!art::readFile(path, bytes)) return false;
  // The last default matters: a six-float file overwrites only the first six values and leaves the
  // resolution at 1.
  float v[7] = {0, 0, 0, 0, 0, 0, 1};
  if (bytes.size() != sizeof(float) * 6 && bytes.size() != sizeof v) return false;
  std::memcpy(v, bytes.data(), bytes.size());
  for (float f : v)
    if (!std::isfinite(f) || f < 0) return false;
  // Both sides must be above zero because callers divide by them. `info` is written only after
  // these checks, so a rejected file leaves it untouched and the caller can try the next folder.
  if (v[0] <= 0 || v[1] <= 0 || v[6] <= 0 || v[6] > 1) return false;
  info.size = {v[0], v[1]};
  info.slice = {v[2], v[3], v[4], v[5]};
  info.resolution = v[6];
  return true;
}

// The order of the floats must match the indices in readInfoFile. A failed write is ignored: the
// header is simply parsed again another time.
void writeInfoFile(const std::string& path, const art::SvgInfo& info) {
  float v[7] = {info.size.x,      info.size.y,        info.slice.left, info.slice.top,
                info.slice.right, info.slice.bottom, info.resolution};
  art::writeFileAtomic(path, std::string(reinterpret_cast<const char*>(v), sizeof v));
}

}  // namespace

// Each axis has its own scale, since a raster may be stretched: a left border of 20 on a picture
// 200 units wide, drawn 100 pixels wide, becomes 10.
SliceBorders Art::slicePixels() const {
  if (naturalSize.x <= 0 || naturalSize.y <= 0) return {};
  float sx = pixels.width / naturalSize.x, sy = pixels.height / naturalSize.y;
  return {slice.left * sx, slice.top * sy, slice.right * sx, slice.bottom * sy};
}

ArtLibrary::ArtLibrary(ArtLibraryDef def) : def_(std::move(def)) {
  if (!def_.cacheDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(def_.cacheDir, ec);
    if (ec || !std::filesystem::is_directory(def_.cacheDir)) {
      Engine::warn("Art cache disabled: cannot make folder '" + def_.cacheDir + "'");
      // An empty folder name switches off both reading and writing there; the baked folder is
      // still searched.
      def_.cacheDir.clear();
    }
  }
}

ArtLibrary::~ArtLibrary() = default;

std::string ArtLibrary::resolve(const std::string& path) const {
  if (path.empty() || path.front() == '/' || def_.assetRoot.empty()) return path;
  return def_.assetRoot + "/" + path;
}

// Failures are recorded too, so a bad path is read once. The records sit behind unique_ptr, so the
// returned pointer stays valid when the map grows.
const ArtLibrary::Source* ArtLibrary::source(const std::string& path) {
  auto it = sources_.find(path);
  if (it != sources_.end()) return it->second.get();
  auto src = std::make_unique<Source>();
  src->svg = endsWithSvg(path);
  if (!art::readFile(resolve(path), src->bytes)) {
    src->error = "file not found";
  } else if (src->bytes.empty()) {
    src->error = "empty file";
  } else {
    src->readable = true;
    src->hash = art::hashBytes(src->bytes.data(), src->bytes.size());
    // Computed once per process. Mixing it into the key gives another renderer version other entry
    // names, so rasters drawn by the old one are not picked up.
    static const uint64_t renderer = [] {
      std::string v = art::rendererVersion();
      return art::hashBytes(v.data(), v.size());
    }();
    src->cacheKey = src->hash ^ renderer;
    if (!src->svg) src->bytes.clear();  // images decode from their file; only SVG text is kept
  }
  return sources_.emplace(path, std::move(src)).first->second.get();
}

ArtHandle ArtLibrary::fail(const std::string& path, int w, int h, const std::string& why) {
  ++stats_.failures;
  // One unknown side is enough to fall back to 64 x 64, so a request for 0 x 300 gets a 64-pixel
  // square.
  if (w <= 0 || h <= 0) w = h = 64;
  w = std::min(w, def_.maxSide);
  h = std::min(h, def_.maxSide);
  std::string key = path + "@" + std::to_string(w) + "x" + std::to_string(h);
  auto it = images_.find(key);
  // The count above has already gone up, so repeated requests raise `failures` while the warning
  // is logged only when the checker is made.
  if (it != images_.end()) return it->second;
  Engine::warn("Art: cannot load '" + path + "': " + why);
  auto art = std::make_shared<Art>();
  art->path = path;
  art->pixels = makePlaceholder(w, h);
  art->naturalSize = {static_cast<float>(w), static_cast<float>(h)};
  art->placeholder = true;
  images_[key] = art;  // stand-ins are kept whatever the setting, so a fault is logged once
  return art;
}

ArtHandle ArtLibrary::load(const std::string& path, int w, int h) {
  const Source* src = source(path);
  if (!src->readable) return fail(path, w, h, src->error);
  auto& mut = const_cast<Source&>(*src);

  if (!src->svg) {
    // The key has no size because these files come at their own size, so requests for different
    // sizes share one entry.
    std::string key = path + "@image";
    if (auto it = images_.find(key); it != images_.end()) {
      ++stats_.memoryHits;
      return it->second;
    }
    auto art = std::make_shared<Art>();
    std::string error;
    if (!art::loadImageFile(resolve(path), art->pixels, error)) return fail(path, w, h, error);
    ++stats_.pngLoads;
    art->path = path;
    art->naturalSize = {static_cast<float>(art->pixels.width), static_cast<float>(art->pixels.height)};
    keep(key, art);
    return art;
  }

  if (w < 0 || h < 0) return fail(path, w, h, "negative size asked");
  // The missing side follows the aspect ratio: a 200 x 100 picture asked for at 50 x 0 becomes 50
  // x 25.
  if (w == 0 || h == 0) {
    Vec2 n = naturalSize(path);
    if (n.x <= 0) return fail(path, w, h, src->error);
    if (w == 0 && h == 0) {
      w = static_cast<int>(std::lround(n.x));
      h = static_cast<int>(std::lround(n.y));
    } else if (w == 0) {
      w = static_cast<int>(std::lround(h * n.x / n.y));
    } else {
      h = static_cast<int>(std::lround(w * n.y / n.x));
    }
    // A very thin picture can round to nothing: 1000 x 2 at width 100 gives a height of 0.2, which
    // is raised to 1.
    w = std::max(w, 1);
    h = std::max(h, 1);
  }
  // Checked after the missing side is worked out, so a derived side is held to the limit as well.
  if (w > def_.maxSide || h > def_.maxSide)
    return fail(path, w, h, std::to_string(w) + "x" + std::to_string(h) + " is larger than the limit");

  std::string key = path + "@" + std::to_string(w) + "x" + std::to_string(h);
  if (auto it = images_.find(key); it != images_.end()) {
    ++stats_.memoryHits;
    return it->second;
  }

  auto art = std::make_shared<Art>();
  art->path = path;
  // The name comes from content and size, not from the path, so two identical files share one
  // entry.
  const std::string entryName = hex(src->cacheKey) + "_" + std::to_string(w) + "x" + std::to_string(h) + ".px";
  const std::string cacheFile = def_.cacheDir.empty() ? std::string() : def_.cacheDir + "/" + entryName;
  for (const std::string* dir : {&def_.cacheDir, &def_.bakedDir}) {
    if (dir->empty()) continue;
    std::string bytes;
    art::RasterEntry entry;
    // An entry that does not decode, or whose hash or size differs, is passed over for the next
    // folder and finally for a fresh draw.
    if (art::readFile(*dir + "/" + entryName, bytes) && art::decodeRaster(bytes, entry) &&
        entry.contentHash == src->hash && entry.pixels.width == w && entry.pixels.height == h) {
      ++stats_.diskHits;
      art->pixels = std::move(entry.pixels);
      art->naturalSize = entry.naturalSize;
      art->slice = entry.slice;
      keep(key, art);
      return art;
    }
  }

  // With both sides given, nothing so far has parsed the header. This call fills `src->info`,
  // which is copied into the picture below.
  if (naturalSize(path).x <= 0) return fail(path, w, h, src->error);
  std::string error;
  if (!art::rasteriseSvg(src->bytes, w, h, art->pixels, error)) {
    mut.error = error;
    return fail(path, w, h, error);
  }
  ++stats_.rasterised;
  art->naturalSize = src->info.size;
  art->slice = src->info.slice;
  // New rasters go only to the writable folder. A failed write costs a warning, and the picture is
  // still returned.
  if (!cacheFile.empty()) {
    art::RasterEntry entry{src->hash, art->pixels, art->naturalSize, art->slice};
    if (!art::writeFileAtomic(cacheFile, art::encodeRaster(entry)))
      Engine::warn("Art cache: cannot write '" + cacheFile + "'");
  }
  keep(key, art);
  return art;
}

bool ArtLibrary::scaledSize(const std::string& path, float scale, int& w, int& h, std::string& why) {
  const Source* src = source(path);
  if (!src->readable || !src->svg) {
    why = src->readable ? "not a vector picture" : src->error;
    return false;
  }
  // Written as a negation so that NaN is refused too; infinity needs the second test.
  if (!(scale > 0) || !std::isfinite(scale)) {
    why = "scale must be positive";
    return false;
  }
  Vec2 n = naturalSize(path);
  if (n.x <= 0) {
    why = src->error;
    return false;
  }
  // Read only after naturalSize has filled the record. At scale 2 and resolution 0.5, a 400 x 200
  // picture is drawn at 400 x 200.
  scale *= src->info.resolution;  // soft pictures are drawn coarser and stretched back
  double fw = std::round(static_cast<double>(n.x) * scale), fh = std::round(static_cast<double>(n.y) * scale);
  // Compared as doubles, before the casts below, because converting a value too large for int is
  // undefined.
  if (fw > def_.maxSide || fh > def_.maxSide) {
    why = "scale " + std::to_string(scale) + " is larger than the limit";
    return false;
  }
  w = std::max(1, static_cast<int>(fw));
  h = std::max(1, static_cast<int>(fh));
  return true;
}

ArtHandle ArtLibrary::loadScaled(const std::string& path, float scale) {
  const Source* src = source(path);
  if (!src->readable) return fail(path, 0, 0, src->error);
  // Other image files ignore the scale and come at their own size.
  if (!src->svg) return load(path, 0, 0);
  int w = 0, h = 0;
  std::string why;
  if (!scaledSize(path, scale, w, h, why)) return fail(path, 0, 0, why);
  return load(path, w, h);
}

Vec2 ArtLibrary::naturalSize(const std::string& path) {
  const Source* src = source(path);
  if (!src->readable) return {};
  auto& mut = const_cast<Source&>(*src);
  if (!src->svg) {
    // This does not loop: load calls back here only for SVGs, and this branch is taken only for
    // other files.
    ArtHandle a = load(path, 0, 0);
    return a->placeholder ? Vec2{} : a->naturalSize;
  }
  if (src->infoKnown) return src->info.size;
  // An earlier parse failed and left its reason, so the same text is not parsed again.
  if (!src->error.empty()) return {};
  const std::string infoName = hex(src->cacheKey) + ".info";
  std::string infoFile = def_.cacheDir.empty() ? "" : def_.cacheDir + "/" + infoName;
  for (const std::string* dir : {&def_.cacheDir, &def_.bakedDir}) {
    if (!dir->empty() && readInfoFile(*dir + "/" + infoName, mut.info)) {
      mut.infoKnown = true;
      return src->info.size;
    }
  }
  std::string error;
  if (!art::readSvgInfo(src->bytes, mut.info, error)) {
    mut.error = error;
    return {};
  }
  mut.infoKnown = true;
  // Only a freshly parsed header is written; one found in either folder is used as it is.
  if (!infoFile.empty()) writeInfoFile(infoFile, src->info);
  return src->info.size;
}

float ArtLibrary::resolution(const std::string& path) {
  // The call also loads the header, without which the resolution read below would not be filled
  // in.
  if (naturalSize(path).x <= 0) return 1;
  return source(path)->svg ? source(path)->info.resolution : 1;
}

SliceBorders ArtLibrary::sliceBorders(const std::string& path) {
  if (naturalSize(path).x <= 0) return {};
  const Source* src = source(path);
  return src->svg ? src->info.slice : SliceBorders{};
}

void ArtLibrary::keep(const std::string& key, const ArtHandle& art) {
  if (def_.memoryCache) images_[key] = art;
}

Art ArtLibrary::takeScaled(const std::string& path, float scale) {
  ArtHandle a = loadScaled(path, scale);
  // Nobody else holds a picture the memory cache did not keep: its pixels can move, not copy.
  if (a.use_count() == 1) return std::move(const_cast<Art&>(*a));
  // Reached when the picture map holds it too. That includes checkers, which `fail` stores even
  // with the memory cache off.
  return *a;
}

// Handles already given out keep their pixels alive. Checkers go as well, so a picture that still
// fails is warned about again.
void ArtLibrary::clearMemory() { images_.clear(); }

size_t ArtLibrary::memoryBytes() const {
  size_t total = 0;
  for (const auto& [key, art] : images_) total += art->pixels.rgba.size();
  return total;
}

PixelImage makePlaceholder(int width, int height) {
  PixelImage img;
  // At least one pixel a side keeps the diagonal length, a divisor below, above zero.
  img.width = std::max(width, 1);
  img.height = std::max(height, 1);
  img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
  int side = std::min(img.width, img.height);
  // Sizes follow the shorter side: at 64 x 64 the cells are 8 pixels and the cross reaches about
  // 2.7 pixels either side of each diagonal.
  int cell = std::max(4, side / 8);
  float thick = std::max(1.5f, side / 24.0f);
  float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
  float len = std::sqrt(w * w + h * h);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      uint8_t* p = img.at(x, y);
      // Distance to each diagonal of the rectangle, for the cross.
      float px = x + 0.5f, py = y + 0.5f;
      float d1 = std::fabs(h * px - w * py) / len;
      float d2 = std::fabs(h * px + w * py - w * h) / len;
      bool cross = d1 < thick || d2 < thick;
      // Cells alternate by the parity of column plus row: with 8-pixel cells, x 0 to 7 in the top
      // row is magenta and x 8 to 15 black.
      bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
      p[0] = cross ? 255 : (magenta ? 255 : 0);
      p[1] = cross ? 255 : 0;
      p[2] = cross ? 255 : (magenta ? 255 : 0);
      p[3] = 255;
    }
  }
  return img;
}

}  // namespace ef
