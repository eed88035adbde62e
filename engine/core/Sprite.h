#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "core/Node.h"
#include "core/Texture.h"

namespace stage {

// A region of a texture. Rects are in points; the pixel forms are what the
// atlas stored. A rotated frame is stored 90° clockwise: its footprint in the
// texture is rectInPixels with width and height swapped.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rectInPixels,
                                          bool rotated, const Point& offsetInPixels,
                                          const Size& originalSizeInPixels);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    const Rect& getRectInPixels() const { return rectInPixels_; }
    bool isRotated() const { return rotated_; }
    // Centre offset of the trimmed rect within the original size.
    const Point& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    const Size& getOriginalSizeInPixels() const { return originalSizeInPixels_; }

private:
    SpriteFrame() = default;
    Texture2D* texture_ = nullptr;
    Rect rect_, rectInPixels_;
    bool rotated_ = false;
    Point offset_, offsetInPixels_;
    Size originalSize_, originalSizeInPixels_;
};

// The image source of a part of a frame. `source` is the frame's source as the
// renderer takes it (image pixels; a rotated frame keeps its unrotated size,
// its footprint swapped); `part` is in frame pixels, y down from the frame's
// top. The answer is the source to draw that part with the same `rotated`.
Rect frameSubSource(const Rect& source, bool rotated, const Rect& part);

// Frames by name, loaded from property-list atlases (formats 0 to 3).
class SpriteFrameCache {
public:
    static SpriteFrameCache* sharedSpriteFrameCache();

    // The texture is the one named in the metadata, or the plist's name with
    // .png. Loading a sheet already loaded does nothing.
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // None (logged) when absent.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames the sheet defined.
    void removeSpriteFramesFromFile(const std::string& plist);
    // Removes every frame cut from the texture.
    void removeSpriteFramesFromTexture(Texture2D* texture);
    // Removes the frames only the cache holds. Sprites do not hold their
    // frames, so this drops frames sprites still show: only for unloading.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    bool isSheetLoaded(const std::string& plist) const;
    std::size_t count() const { return frames_->count(); }

private:
    SpriteFrameCache();
    void addFromDictionary(Dictionary* dict, Texture2D* texture, const std::string& plistPath);
    Dictionary* frames_ = nullptr;
    std::unordered_map<std::string, std::string> aliases_;
    std::map<std::string, const Texture2D*> loadedFiles_;  // sheet -> its texture (identity only)
};

// A textured quad; anchor (0.5, 0.5); content size = the frame's original size.
// Setting another content size changes the node's box (anchor, bounding box,
// touch area) but not the image: it keeps its size and its place relative to
// the node's origin, as laid out in the frame's original size.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    ~Sprite() override;

    bool init() override;
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithFile(const std::string& file);
    bool initWithFileRect(const std::string& file, const Rect& rect);

    Texture2D* getTexture() const { return texture_; }
    virtual void setTexture(Texture2D* texture);
    // rect in points; the untrimmed size becomes the content size.
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    void setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    virtual void setDisplayFrame(SpriteFrame* frame);
    // A new frame object for what is shown.
    SpriteFrame* displayFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;
    void setDisplayFrameWithAnimationName(const std::string& animationName, int frameIndex);

    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    // Where the visible rect lands in node space (trim offset applied).
    Rect getDrawRect() const;
    // The frame's original size the image is laid out in.
    const Size& getUntrimmedSize() const { return untrimmedSize_; }
    void draw(Renderer& renderer, const AffineTransform& world) override;

public:
    Sprite();

protected:
    Texture2D* texture_ = nullptr;
    Rect rect_;  // points
    bool rectRotated_ = false;
    Point unflippedOffset_;  // trim offset, points
    Size untrimmedSize_;     // points
    bool flipX_ = false, flipY_ = false;
};

// Frames shown at a fixed delay.
class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(Array* frames, float delay = 0);
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame);
    void addSpriteFrameWithFileName(const std::string& file);
    const std::vector<SpriteFrame*>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    void setDelayPerUnit(float d) { delay_ = d; }
    unsigned int getLoops() const { return loops_; }
    void setLoops(unsigned int loops) { loops_ = loops; }
    bool getRestoreOriginalFrame() const { return restoreOriginal_; }
    void setRestoreOriginalFrame(bool r) { restoreOriginal_ = r; }
    float getDuration() const {
        return delay_ * static_cast<float>(frames_.size()) * static_cast<float>(loops_);
    }

private:
    Animation() = default;
    std::vector<SpriteFrame*> frames_;
    float delay_ = 0;
    unsigned int loops_ = 1;
    bool restoreOriginal_ = false;
};

class AnimationCache {
public:
    static AnimationCache* sharedAnimationCache();
    void addAnimation(Animation* animation, const std::string& name);
    void removeAnimationByName(const std::string& name);
    Animation* animationByName(const std::string& name) const;
    void removeAll();

private:
    AnimationCache();
    Dictionary* animations_ = nullptr;
};

}  // namespace stage
