#pragma once

#include <string>
#include <unordered_map>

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

// Decoded pixels plus the drawing backend's cache slot.
class Texture2D : public Ref {
public:
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat defaultAlphaPixelFormat();

    static Texture2D* createWithImage(ImageData image);
    ~Texture2D() override;

    int getPixelsWide() const { return image_.width; }
    int getPixelsHigh() const { return image_.height; }
    // In points (pixels divided by the content scale factor when created).
    const Size& getContentSize() const { return contentSize_; }
    const ImageData& getImage() const { return image_; }
    RendererResource** rendererSlot() { return &resource_; }
    PixelFormat getPixelFormat() const { return format_; }
    // Smooth (linear) or pixelated (nearest) sampling when scaled.
    void setAntiAliasTexParameters() { antiAlias_ = true; }
    void setAliasTexParameters() { antiAlias_ = false; }
    bool isAntiAlias() const { return antiAlias_; }

private:
    Texture2D() = default;
    ImageData image_;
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
