// Hint pictures drawn from the level itself, so a hint can never disagree with the level: the
// level's template is built on its own in a throw-away engine, its first frame is captured, and
// the moves of its simple solution (solve-simple.play) are drawn on it — taps and holds as
// rings, drags and swipes as arrows from TARGET to TARGET. The result is a small PNG cached on
// disk under a name that hashes the template and the solution, so editing either redraws it.
//
// Traps:
//  - The capture runs the level for one frame in the simple arrangement with a scratch store of
//    saved values, so the player's values are untouched and the picture is the same every time.
//  - The level is fitted to the whole reference screen, as the gameplay scene fits it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/math.h"

namespace everyfix {

struct LevelInfo;

/// One move of a solution script, its ends still as written (object path or "X,Y").
struct HintMove {
  enum class Kind { Tap, Hold, Drag } kind = Kind::Tap;
  std::string from, to;  ///< `to` empty for taps and holds
};

namespace HintPictures {

/// The moves of a solution script, in order (waits, expectations and the rest are skipped).
std::vector<HintMove> parseMoves(const std::string& scriptText);

/// Downscale factor from the reference screen (1080×1920 becomes 360×640).
inline constexpr int kShrink = 3;

/// Draws the moves on `img` (a frame shrunk by kShrink); ends are image points of the reference
/// screen, already resolved (one or two per move, as its kind needs).
void drawMoves(ef::PixelImage& img, const std::vector<HintMove>& moves,
               const std::vector<std::vector<ef::Vec2>>& ends);

/// Builds the picture of a level (no cache). Empty when the level cannot be built.
ef::PixelImage build(const LevelInfo& info);

/// Path of the level's cached picture, built first when it is missing; "" when it cannot be made.
std::string pathFor(const LevelInfo& info);

/// Where pictures are cached (default: "cache/hints" beside the saved values, else a temp folder).
void setCacheDir(std::string dir);
/// Pictures drawn when the game was built (tools/bake_hints), looked in before the cache; ""
/// for none. Default: the build's folder of them.
void setBakedDir(std::string dir);
std::string cacheDir();

// --- Card pictures: the level's first frame (no moves drawn) at the size of the selections' cards.
// A selection shows dozens of them at once, so they are kept at card size rather than at the hint
// picture's third of the screen (about a tenth of its memory). Baked beside the hint pictures
// (tools/bake_hints --thumbs), in a "thumbs" folder of the baked and of the cache folder.

/// The card pictures' folder under the baked and the cache folders.
inline constexpr const char* kThumbFolder = "thumbs";

struct CardSize {
  int width = 0, height = 0;
  bool operator==(const CardSize&) const = default;
};

/// The smallest size that fills every place the selection scenes show a level's picture in
/// (a LevelPicture's image, a chapter card's picture), the frame's aspect kept as a
/// preserve-aspect image shows it. Read from every scene file in `sceneFolder`; {0, 0} when none
/// names such a place.
CardSize cardSizeFrom(const std::filesystem::path& sceneFolder);
/// cardSizeFrom(the game's assets/scenes), read once; a fixed fallback (a chapter card's 200
/// pixels high) when the scenes name no place.
CardSize cardSize();

/// The level's first frame scaled to `size` (no cache). Empty when the level cannot be built.
ef::PixelImage buildThumbnail(const LevelInfo& info, CardSize size);
/// File name of the level's card picture: the level's name and a hash of its template (under
/// `assets`) and the size, so an edit of the template or of a card's size draws it again.
std::string thumbnailName(const std::filesystem::path& assets, const LevelInfo& info, CardSize size);
/// Path of the level's card picture at cardSize(): the baked one, else the cached one, else drawn
/// now and cached; "" when it cannot be made.
std::string thumbnailPathFor(const LevelInfo& info);

/// True while a capture runs (levels may skip work that only matters in a real run).
bool capturing();

}  // namespace HintPictures

}  // namespace everyfix
