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

// Decoded pixels plus the drawing backend's cache slot.
class Texture2D : public Ref {
public:
    static Texture2D* createWithImage(ImageData image);
    ~Texture2D() override;

    int getPixelsWide() const { return image_.width; }
    int getPixelsHigh() const { return image_.height; }
    // In points (pixels divided by the content scale factor when created).
    const Size& getContentSize() const { return contentSize_; }
    const ImageData& getImage() const { return image_; }
    RendererResource** rendererSlot() { return &resource_; }

private:
    Texture2D() = default;
    ImageData image_;
    Size contentSize_;
    RendererResource* resource_ = nullptr;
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
