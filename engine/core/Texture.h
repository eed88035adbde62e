#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"
#include "core/Renderer.h"

namespace stage {

// Decodes a PNG or JPEG file (by its signature) into RGBA. False, with a log
// line, on any failure.
bool loadImageFile(const std::string& path, ImageData& out);
bool loadImageData(const unsigned char* data, std::size_t size, ImageData& out);

// Pixel formats a texture may be asked to use on a GPU. The decoded pixels stay
// RGBA 8888 here; the format is kept for the drawing backend.
enum class PixelFormat { RGBA8888, RGBA4444, RGB565, A8 };

// Pixels plus the drawing backend's cache slot. A texture made from a PNG file
// keeps the file's bytes and decodes them when its pixels are first asked for
// (the first real draw): most sheets a process loads are never drawn by
// anything but the null renderer.
class Texture2D : public Ref {
public:
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat defaultAlphaPixelFormat();

    static Texture2D* createWithImage(ImageData image);
    // The size comes from the header now, the pixels on first use. None (logged)
    // when the header is unreadable, the size absurd, or the file truncated or
    // failing a chunk checksum, as a full decode would refuse it.
    static Texture2D* createWithPngData(std::vector<unsigned char> png, const std::string& name);
    ~Texture2D() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // In points (pixels divided by the content scale factor when created).
    const Size& getContentSize() const { return contentSize_; }
    // Decodes a kept file on the first call; empty (logged once) when its data
    // turns out unreadable.
    const ImageData& getImage() const;
    // False while a kept file still waits to be decoded.
    bool isDecoded() const { return encoded_.empty(); }
    RendererResource** rendererSlot() { return &resource_; }
    PixelFormat getPixelFormat() const { return format_; }
    // Smooth (linear) or pixelated (nearest) sampling when scaled.
    void setAntiAliasTexParameters() { antiAlias_ = true; }
    void setAliasTexParameters() { antiAlias_ = false; }
    bool isAntiAlias() const { return antiAlias_; }

private:
    Texture2D() = default;
    void setUp();  // format, size in points, autorelease
    mutable ImageData image_;
    mutable std::vector<unsigned char> encoded_;
    std::string name_;  // for the log line of a late decoding failure
    int width_ = 0;
    int height_ = 0;
    Size contentSize_;
    RendererResource* resource_ = nullptr;
    PixelFormat format_ = PixelFormat::RGBA8888;
    bool antiAlias_ = true;
};

// Textures by full path.
class TextureCache {
public:
    static TextureCache* sharedTextureCache();

    // Resolves the name through FileUtils; none (logged) when it cannot load.
    Texture2D* addImage(const std::string& path);
    Texture2D* addImageData(ImageData image, const std::string& key);
    // None when absent.
    Texture2D* textureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops textures nobody else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t count() const { return textures_.size(); }

private:
    TextureCache() = default;
    std::unordered_map<std::string, Texture2D*> textures_;
};

}  // namespace stage
