// Low-level SVG work behind ArtLibrary: reading an SVG's size and slice borders, and drawing it
// into straight-alpha RGBA. Use ArtLibrary in game code; these are for the library, its tests and
// the preview tool.
#pragma once

#include <string>
#include <string_view>

#include "engine/art.h"

namespace ef::art {

struct SvgInfo {
  Vec2 size;            // natural size in user units: the viewBox when there is one
  SliceBorders slice;   // from data-slice on the root element
  float resolution = 1; // from data-resolution on the root element: 0 < r <= 1
};

/// Parses the document; false (with a reason in `error`) when librsvg rejects it or it has no size.
bool readSvgInfo(std::string_view bytes, SvgInfo& out, std::string& error);

/// Draws the whole document stretched to exactly `width` × `height` pixels.
bool rasteriseSvg(std::string_view bytes, int width, int height, PixelImage& out, std::string& error);

/// The `data-slice="l t r b"` attribute of the root <svg> element (one number: all four sides).
/// `ok` is false when the attribute is there but not four (or one) non-negative numbers.
SliceBorders parseSliceAttribute(std::string_view svgText, bool& ok);

/// The `data-resolution="r"` attribute of the root <svg> element: soft pictures (glows, washes,
/// calm backgrounds) are drawn at r times the size asked for and stretched back, for r² of the
/// memory. 1 when absent; `ok` is false unless it is one number with 0 < r <= 1.
float parseResolutionAttribute(std::string_view svgText, bool& ok);

/// The librsvg and cairo versions in use: part of the disk-cache key, since a newer renderer may
/// draw the same file differently.
std::string rendererVersion();

/// Turns cairo's premultiplied native-endian ARGB32 rows into straight RGBA bytes.
void unpremultiplyArgb32(const unsigned char* src, int stride, int width, int height, PixelImage& out);

}  // namespace ef::art
