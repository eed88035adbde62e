#pragma once

#include <cstdint>
#include <string>
#include <vector>

// cairo's own names, declared ahead so that users need not include cairo.
typedef struct _cairo cairo_t;                  // NOLINT(clang-diagnostic-reserved-identifier)
typedef struct _cairo_surface cairo_surface_t;  // NOLINT(clang-diagnostic-reserved-identifier)

// Placeholder art: frames drawn from a manifest and packed into sprite sheets
// (texture-packer property lists, format 2) at a given content scale.
namespace artgen {

struct Rgb {
    double r = 1, g = 1, b = 1;
};

struct FrameDef {
    std::string name;
    float width = 0;  // points
    float height = 0;
    std::string style;
    Rgb colour;
    std::string caption;
    int animationStep = -1;  // frames of an animation: their index from 0
};

struct SheetDef {
    std::string name;              // file base name, e.g. "atlas_game_01"
    bool sameAtAllScales = false;  // drawn at scale 1 whatever the content scale
    bool trim = true;              // false keeps transparent margins (nine-patch frames)
    std::vector<FrameDef> frames;
};

struct FontDef {
    std::string name;  // file base name, e.g. "bitmapfont_pusab_40"
    int size = 0;      // pixels
    Rgb colour;
    Rgb outline;
};

// A particle effect: a property list in the format the engine's emitters
// read, drawing with a soft round spark picture.
struct ParticleDef {
    std::string name;  // file base name, e.g. "particle_tile_reveal"
    std::string kind;  // burst, sparkle, fountain or ring
    Rgb colour;
};

struct Manifest {
    std::vector<std::string> languages;
    std::vector<SheetDef> sheets;  // localized sheets expanded, one per language
    std::vector<FrameDef> images;  // pictures written as files of their own
    // Pictures the host serves as one file whatever the content scale (the
    // screens show them at half size at content scale 1): drawn at scale 2
    // into both sd/ and hd/.
    std::vector<FrameDef> scaleTwoImages;
    std::vector<FontDef> fonts;
    std::vector<ParticleDef> particles;
};

// Reads a manifest; malformed entries are logged and skipped. False when the
// file cannot be read or is not a manifest at all.
bool loadManifest(const std::string& path, Manifest& out);
bool parseManifest(const std::string& text, Manifest& out);

// Where a frame went in its sheet, in texture pixels.
struct PackedFrame {
    std::string name;
    int x = 0, y = 0;                       // top-left of the stored region
    int width = 0, height = 0;              // trimmed size, unrotated
    bool rotated = false;                   // stored turned 90 degrees clockwise
    int sourceWidth = 0, sourceHeight = 0;  // untrimmed size
    int trimX = 0, trimY = 0;               // trimmed rect inside the untrimmed frame (y down)
};

struct PackedSheet {
    int width = 0, height = 0;
    std::vector<PackedFrame> frames;
};

// Draws one frame at `scale` into a new ARGB32 surface (caller destroys it).
cairo_surface_t* drawFrame(const FrameDef& frame, double scale, const std::string& fontPath);

// Writes <dir>/<sheet>.png and <dir>/<sheet>.plist. False (logged) on failure.
bool writeSheet(const SheetDef& sheet, double scale, const std::string& dir,
                const std::string& fontPath, PackedSheet* packed = nullptr);
// Writes <dir>/<name> for a standalone picture.
bool writeImage(const FrameDef& image, double scale, const std::string& dir,
                const std::string& fontPath);

// Writes <dir>/<name>.plist for each effect and the spark picture they share,
// <dir>/particle_spark.png, drawn at `scale`.
bool writeParticles(const std::vector<ParticleDef>& particles, double scale,
                    const std::string& dir);

// Shelf packing with 2 pixels between frames; tall frames are turned. Sizes
// are the trimmed sizes; fills x, y, rotated and the texture size.
bool packFrames(std::vector<PackedFrame>& frames, int maxSide, int& width, int& height);

std::string plistForSheet(const PackedSheet& sheet, const std::string& textureName);

}  // namespace artgen
