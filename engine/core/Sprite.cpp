/*
 * Cuts named regions out of atlas textures, keeps them in shared caches and draws them as textured
 * quads. Property lists, whose numbers are in pixels, are parsed into frames that retain their
 * texture and also store their geometry in points. A sprite copies a frame's texture and geometry
 * instead of holding the frame, and turns points back into pixels when it draws. Both conversions
 * use the director's content scale factor, so it has to be the same when a frame is made and when
 * it is shown. A sheet must be loaded before its frames can be found by name.
 */
#include "core/Sprite.h"

#include <cmath>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Value.h"
#include "core/Director.h"

namespace stage {

namespace {

// Read afresh on each call, so a change of factor affects later conversions but not values already
// stored in points.
float csf() {
    return Director::sharedDirector()->getContentScaleFactor();
}

// With a factor of 2, pixels (10, 20, 64, 32) become points (5, 10, 32, 16). The factor must not
// be zero.
Rect toPoints(const Rect& r) {
    float s = csf();
    return Rect(r.origin.x / s, r.origin.y / s, r.size.width / s, r.size.height / s);
}

// This helper and the two after it dereference the result of valueForKey directly, so they depend
// on getting an object back even for a key the sheet leaves out.
std::string text(Dictionary* d, const char* key) {
    return d->valueForKey(key)->getString();
}

float number(Dictionary* d, const char* key) {
    return d->valueForKey(key)->floatValue();
}

bool flag(Dictionary* d, const char* key) {
    return d->valueForKey(key)->boolValue();
}

// Keeps the trailing slash so that a name can be appended directly: "ui/menu.plist" gives "ui/". A
// path without a slash gives an empty string, which leaves the appended name unchanged.
std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A texture named relative to the plist's folder, else through the search paths.
std::string siblingPath(const std::string& plistPath, const std::string& name) {
    // Empty and absolute names are returned untouched, because a folder in front would change what
    // they mean.
    if (name.empty() || name[0] == '/') return name;
    std::string sibling = directoryOf(plistPath) + name;
    if (FileUtils::sharedFileUtils()->isFileExist(sibling)) return sibling;
    return name;
}

}  // namespace

// The returned size stays unrotated in both cases; only the origin accounts for the turn. For
// example, a rotated source at (100, 50) of size 40x20 and a part (10, 5, 8, 6) give x = 100 + 20
// - 5 - 6 = 109, y = 50 + 10 = 60 and size 8x6, which covers 6 pixels across and 8 down in the
// image.
Rect frameSubSource(const Rect& source, bool rotated, const Rect& part) {
    if (!rotated) {
        return Rect(source.origin.x + part.origin.x, source.origin.y + part.origin.y,
                    part.size.width, part.size.height);
    }
    // Stored turned clockwise: frame (u, v) lies at image (x + h - v, y + u),
    // h being the frame's height (the footprint's width).
    return Rect(source.origin.x + source.size.height - part.origin.y - part.size.height,
                source.origin.y + part.origin.x, part.size.width, part.size.height);
}

// --- frame ---

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // Scales up to pixels because the other overload takes pixels and divides back to points. The
    // frame counts as untrimmed: no rotation, no offset, and an original size equal to the rect's.
    float s = csf();
    return createWithTexture(
        texture,
        Rect(rect.origin.x * s, rect.origin.y * s, rect.size.width * s, rect.size.height * s),
        false, Point(), Size(rect.size.width * s, rect.size.height * s));
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rectInPixels,
                                            bool rotated, const Point& offsetInPixels,
                                            const Size& originalSizeInPixels) {
    auto* f = new SpriteFrame();
    // The frame holds its own reference to the texture until its destructor releases it.
    assignRetained(f->texture_, texture);
    f->rectInPixels_ = rectInPixels;
    f->rect_ = toPoints(rectInPixels);
    f->rotated_ = rotated;
    f->offsetInPixels_ = offsetInPixels;
    // The point forms are worked out once here and kept beside the pixel forms, so the getters
    // need no conversion.
    float s = csf();
    f->offset_ = Point(offsetInPixels.x / s, offsetInPixels.y / s);
    f->originalSizeInPixels_ = originalSizeInPixels;
    f->originalSize_ = Size(originalSizeInPixels.width / s, originalSizeInPixels.height / s);
    // The caller receives an autoreleased object and must retain it to keep it beyond the current
    // pool.
    f->autorelease();
    return f;
}

SpriteFrame::~SpriteFrame() {
    safeRelease(texture_);
}

// --- frame cache ---

SpriteFrameCache* SpriteFrameCache::sharedSpriteFrameCache() {
    // Built on first use and not deleted here, so cached frames stay until one of the remove
    // methods drops them.
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return instance;
}

SpriteFrameCache::SpriteFrameCache() {
    frames_ = Dictionary::create();
    // The cache's own claim on the dictionary, which has to last as long as the singleton.
    frames_->retain();
}

// Brings each sheet format down to the same values, all in pixels: rect, rotation, offset and
// original size. One bad entry is logged and skipped without stopping the rest.
void SpriteFrameCache::addFromDictionary(Dictionary* dict, Texture2D* texture,
                                         const std::string& plistPath) {
    auto* framesDict = dict->get<Dictionary>("frames");
    if (!framesDict) {
        log("SpriteFrameCache: %s has no frames", plistPath.c_str());
        return;
    }
    // A sheet without metadata is read as format 0.
    int format = 0;
    if (auto* meta = dict->get<Dictionary>("metadata"))
        format = static_cast<int>(number(meta, "format"));
    if (format < 0 || format > 3) {
        log("SpriteFrameCache: %s has unsupported format %d", plistPath.c_str(), format);
        return;
    }
    for (const auto& entry : *framesDict) {
        const std::string& name = entry.first;
        auto* fd = dynamic_cast<Dictionary*>(entry.second);
        if (!fd) {
            log("SpriteFrameCache: frame %s is not a dictionary; skipped", name.c_str());
            continue;
        }
        // The skip comes before the entry is parsed, so the aliases of a duplicate are not
        // registered either.
        if (frames_->objectForKey(name)) continue;  // the first sheet to define a name keeps it
        Rect rect;
        Point offset;
        Size original;
        bool rotated = false;
        if (format == 0) {
            rect =
                Rect(number(fd, "x"), number(fd, "y"), number(fd, "width"), number(fd, "height"));
            offset = Point(number(fd, "offsetX"), number(fd, "offsetY"));
            // Negative original sizes count by their magnitude: -64 becomes 64 instead of falling
            // through to the trimmed size further down.
            original = Size(std::fabs(number(fd, "originalWidth")),
                            std::fabs(number(fd, "originalHeight")));
        } else if (format == 1 || format == 2) {
            rect = rectFromString(text(fd, "frame"));
            // Formats 1 and 2 share their keys; only format 2 carries a rotation flag.
            if (format == 2) rotated = flag(fd, "rotated");
            offset = pointFromString(text(fd, "offset"));
            original = sizeFromString(text(fd, "sourceSize"));
        } else {
            Size spriteSize = sizeFromString(text(fd, "spriteSize"));
            Rect textureRect = rectFromString(text(fd, "textureRect"));
            // Only the position comes from textureRect. The size is spriteSize, because a rect
            // here holds the frame's unrotated width and height even when the frame is stored
            // turned.
            rect = Rect(textureRect.origin.x, textureRect.origin.y, spriteSize.width,
                        spriteSize.height);
            rotated = flag(fd, "textureRotated");
            offset = pointFromString(text(fd, "spriteOffset"));
            original = sizeFromString(text(fd, "spriteSourceSize"));
            // An alias maps to the frame's real name. If a later frame claims the same alias it
            // takes it over, whereas a frame name stays with its first owner.
            if (auto* aliases = fd->get<Array>("aliases")) {
                for (Ref* a : *aliases)
                    if (auto* s = dynamic_cast<String*>(a)) aliases_[s->getString()] = name;
            }
        }
        if (rect.size.width <= 0 || rect.size.height <= 0) {
            log("SpriteFrameCache: frame %s has an empty rect; skipped", name.c_str());
            continue;
        }
        // Without a usable original size the frame is treated as untrimmed: a 30x20 rect gets a
        // 30x20 original, so a sprite showing it does not end up with an empty content size.
        if (original.width <= 0 || original.height <= 0) original = rect.size;
        frames_->setObject(SpriteFrame::createWithTexture(texture, rect, rotated, offset, original),
                           name);
    }
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    // The resolved path is the key in loadedFiles_, so different spellings that resolve to the
    // same file count as one sheet.
    std::string full = FileUtils::sharedFileUtils()->fullPathForFilename(plist);
    if (loadedFiles_.count(full)) return;
    Dictionary* dict = FileUtils::sharedFileUtils()->createDictionaryWithContentsOfFile(full);
    std::string textureName;
    if (auto* meta = dict->get<Dictionary>("metadata")) {
        textureName = text(meta, "textureFileName");
        if (textureName.empty()) textureName = text(meta, "realTextureFileName");
    }
    if (textureName.empty()) {
        // The sheet's own name with .png.
        std::string base = plist;
        // "ui/menu.plist" becomes "ui/menu.png" and is passed on as it is, since it already has a
        // folder. "menu.plist" becomes "menu.png", which is first looked for beside the resolved
        // plist.
        auto dot = base.find_last_of('.');
        if (dot != std::string::npos) base = base.substr(0, dot);
        textureName = base + ".png";
        if (textureName.find('/') == std::string::npos)
            textureName = siblingPath(full, textureName);
    } else {
        textureName = siblingPath(full, textureName);
    }
    Texture2D* texture = TextureCache::sharedTextureCache()->addImage(textureName);
    if (!texture) {
        log("SpriteFrameCache: no texture %s for %s", textureName.c_str(), plist.c_str());
        // Returning before the sheet is marked as loaded lets a later call try again.
        return;
    }
    addFromDictionary(dict, texture, full);
    loadedFiles_[full] = texture;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
    std::string full = FileUtils::sharedFileUtils()->fullPathForFilename(plist);
    // Tested here as well as in the overload called below, so that a sheet already loaded does not
    // cause a texture request.
    if (loadedFiles_.count(full)) return;
    Texture2D* texture =
        TextureCache::sharedTextureCache()->addImage(siblingPath(full, textureFile));
    if (!texture) {
        log("SpriteFrameCache: no texture %s for %s", textureFile.c_str(), plist.c_str());
        return;
    }
    addSpriteFramesWithFile(plist, texture);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    std::string full = FileUtils::sharedFileUtils()->fullPathForFilename(plist);
    if (loadedFiles_.count(full) || !texture) return;
    Dictionary* dict = FileUtils::sharedFileUtils()->createDictionaryWithContentsOfFile(full);
    // An empty dictionary is taken as a failed read. The sheet is not marked as loaded, so it can
    // be tried again.
    if (dict->empty()) {
        log("SpriteFrameCache: cannot read %s", plist.c_str());
        return;
    }
    addFromDictionary(dict, texture, full);
    loadedFiles_[full] = texture;
}

// Goes straight to setObject, without the check for an existing name that sheet loading makes.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_->setObject(frame, name);
}

// Real names win over aliases. An alias is followed one step only: its target must be a frame
// name, not another alias. Nothing is retained here for the caller.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto* f = frames_->get<SpriteFrame>(name);
    if (!f) {
        auto a = aliases_.find(name);
        if (a != aliases_.end()) f = frames_->get<SpriteFrame>(a->second);
    }
    if (!f) log("SpriteFrameCache: frame '%s' not found", name.c_str());
    return f;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const {
    return frames_->objectForKey(name) != nullptr || aliases_.count(name) != 0;
}

// Removing by alias removes the frame behind it, not just the alias.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto a = aliases_.find(name);
    if (a != aliases_.end()) {
        frames_->removeObjectForKey(a->second);
        aliases_.erase(a);
    } else {
        frames_->removeObjectForKey(name);
    }
}

// The cache does not record which sheet a frame came from, so the plist is read again for its
// frame names. Erasing the loaded mark allows the sheet to be loaded anew.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string full = FileUtils::sharedFileUtils()->fullPathForFilename(plist);
    Dictionary* dict = FileUtils::sharedFileUtils()->createDictionaryWithContentsOfFile(full);
    if (auto* framesDict = dict->get<Dictionary>("frames")) {
        for (const auto& entry : *framesDict) frames_->removeObjectForKey(entry.first);
    }
    loadedFiles_.erase(full);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    if (!texture) return;
    // Names are gathered first because removing entries while walking the dictionary would disturb
    // the iteration.
    std::vector<std::string> names;
    for (const auto& e : *frames_) {
        // The static cast relies on a rule kept by both places that fill frames_: they store
        // nothing but SpriteFrame objects.
        auto* f = static_cast<SpriteFrame*>(e.second);
        if (f->getTexture() == texture) names.push_back(e.first);
    }
    for (const auto& n : names) frames_->removeObjectForKey(n);
    // Has to follow the removal above: an alias is dropped when its target is no longer in
    // frames_. Continuing from the iterator that erase returns keeps the loop valid.
    for (auto it = aliases_.begin(); it != aliases_.end();) {
        it = frames_->objectForKey(it->second) ? std::next(it) : aliases_.erase(it);
    }
    // Its sheets may be loaded again.
    for (auto it = loadedFiles_.begin(); it != loadedFiles_.end();)
        it = it->second == texture ? loadedFiles_.erase(it) : std::next(it);
}

// A count of 1 is taken as the cache's own reference. A frame held by an Animation has a higher
// count and stays. Once anything is removed, the loaded marks of all sheets are cleared; reloading
// then adds the missing names and leaves those still present alone.
void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<std::string> unused;
    for (const auto& e : *frames_)
        if (e.second->retainCount() == 1) unused.push_back(e.first);
    for (const auto& k : unused) frames_->removeObjectForKey(k);
    // Sheets may be loaded again once their frames are gone.
    if (!unused.empty()) loadedFiles_.clear();
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_->removeAllObjects();
    aliases_.clear();
    loadedFiles_.clear();
}

// Resolves the name as loading does, so both use the same key.
bool SpriteFrameCache::isSheetLoaded(const std::string& plist) const {
    return loadedFiles_.count(FileUtils::sharedFileUtils()->fullPathForFilename(plist)) != 0;
}

// --- sprite ---

Sprite::Sprite() {
    anchorPoint_ = Point(0.5f, 0.5f);
}

Sprite::~Sprite() {
    safeRelease(texture_);
}

Sprite* Sprite::create() {
    return createWithInit<Sprite>(&Sprite::init);
}

Sprite* Sprite::create(const std::string& file) {
    return createWithInit<Sprite>(&Sprite::initWithFile, file);
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return createWithInit<Sprite>(&Sprite::initWithFileRect, file, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) {
        log("Sprite: no texture");
        return nullptr;
    }
    // The content size is in points, as the rect of a sprite must be.
    Size s = texture->getContentSize();
    return createWithTexture(texture, Rect(0, 0, s.width, s.height));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithInit<Sprite>(&Sprite::initWithTexture, texture, rect, false);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createWithInit<Sprite>(&Sprite::initWithSpriteFrame, frame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    if (!frame) return nullptr;
    return createWithSpriteFrame(frame);
}

// Gives a usable node with no texture and a zero content size. It draws nothing until a texture
// and a non-empty rect are set.
bool Sprite::init() {
    return initWithTexture(nullptr, Rect(), false);
}

// The rect's own size serves as the untrimmed size, so a sprite made this way has no transparent
// margin around its image.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: no sprite frame");
        return false;
    }
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* t = TextureCache::sharedTextureCache()->addImage(file);
    if (!t) return false;
    Size s = t->getContentSize();
    return initWithTexture(t, Rect(0, 0, s.width, s.height), false);
}

bool Sprite::initWithFileRect(const std::string& file, const Rect& rect) {
    Texture2D* t = TextureCache::sharedTextureCache()->addImage(file);
    if (!t) return false;
    return initWithTexture(t, rect, false);
}

// Swaps the texture only. The rect and content size stay as they were, so a texture with another
// layout needs a setTextureRect call too.
void Sprite::setTexture(Texture2D* texture) {
    assignRetained(texture_, texture);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    untrimmedSize_ = untrimmedSize;
    setContentSize(untrimmedSize);
}

// Copies what it needs and keeps no reference to the frame itself, only to its texture. The offset
// is stored separately because setTextureRect does not take it. The flip flags are left alone, so
// a flipped sprite stays flipped from frame to frame.
void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    unflippedOffset_ = frame->getOffset();
    if (frame->getTexture() != texture_) setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

// Builds a new autoreleased frame on each call, scaling points back to the pixels the factory
// expects. Pointers from two calls therefore differ; use isFrameDisplayed to compare.
SpriteFrame* Sprite::displayFrame() const {
    float s = csf();
    return SpriteFrame::createWithTexture(
        texture_,
        Rect(rect_.origin.x * s, rect_.origin.y * s, rect_.size.width * s, rect_.size.height * s),
        rectRotated_, Point(unflippedOffset_.x * s, unflippedOffset_.y * s),
        Size(untrimmedSize_.width * s, untrimmedSize_.height * s));
}

// Compares by content: texture, rect, rotation and offset. The original size takes no part.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    return frame->getTexture() == texture_ && frame->getRect() == rect_ &&
           frame->isRotated() == rectRotated_ && frame->getOffset() == unflippedOffset_;
}

void Sprite::setDisplayFrameWithAnimationName(const std::string& animationName, int frameIndex) {
    Animation* a = AnimationCache::sharedAnimationCache()->animationByName(animationName);
    // The test for a negative index comes before the cast to an unsigned type. On failure the
    // sprite goes on showing its current frame.
    if (!a || frameIndex < 0 || static_cast<std::size_t>(frameIndex) >= a->getFrames().size()) {
        log("Sprite: no frame %d in animation '%s'", frameIndex, animationName.c_str());
        return;
    }
    setDisplayFrame(a->getFrames()[static_cast<std::size_t>(frameIndex)]);
}

Rect Sprite::getDrawRect() const {
    // The trimmed rect sits centred in the original size, moved by the offset;
    // flipping mirrors the offset too.
    float ox = flipX_ ? -unflippedOffset_.x : unflippedOffset_.x;
    float oy = flipY_ ? -unflippedOffset_.y : unflippedOffset_.y;
    // With an original size of 100x80, a 60x40 rect and an offset of (5, -3), the corner is at x =
    // 20 + 5 = 25 and y = 20 - 3 = 17. With flipX the offset turns to -5 and x is 15. The
    // untrimmed size is used, not the content size, which may have been set to something else.
    float x = (untrimmedSize_.width - rect_.size.width) / 2 + ox;
    float y = (untrimmedSize_.height - rect_.size.height) / 2 + oy;
    return Rect(x, y, rect_.size.width, rect_.size.height);
}

// The source rect goes out in image pixels and the destination in node points. A rotated source
// keeps its unrotated size and relies on the flag passed with it.
void Sprite::draw(Renderer& renderer, const AffineTransform& world) {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    float s = csf();
    Rect source(rect_.origin.x * s, rect_.origin.y * s, rect_.size.width * s,
                rect_.size.height * s);
    renderer.drawTexture(*texture_, source, rectRotated_, getDrawRect(), flipX_, flipY_, world,
                         Color4B{color_.r, color_.g, color_.b, opacity_});
}

// --- animation ---

Animation* Animation::create() {
    auto* a = new Animation();
    a->autorelease();
    return a;
}

// Keeps the array's order and silently passes over entries that are not frames. A null array gives
// an animation with no frames.
Animation* Animation::createWithSpriteFrames(Array* frames, float delay) {
    Animation* a = create();
    a->delay_ = delay;
    if (frames) {
        for (Ref* r : *frames) {
            if (auto* f = dynamic_cast<SpriteFrame*>(r)) a->addSpriteFrame(f);
        }
    }
    return a;
}

Animation::~Animation() {
    // Balances the retain made for each entry in addSpriteFrame.
    for (auto* f : frames_) f->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Each addition takes its own reference, so a frame may appear several times in one animation.
    frame->retain();
    frames_.push_back(frame);
}

// Uses the whole image as one frame. If the image cannot be loaded nothing is added, and the
// animation's duration is shorter by one delay per loop.
void Animation::addSpriteFrameWithFileName(const std::string& file) {
    Texture2D* t = TextureCache::sharedTextureCache()->addImage(file);
    if (!t) return;
    Size s = t->getContentSize();
    addSpriteFrame(SpriteFrame::createWithTexture(t, Rect(0, 0, s.width, s.height)));
}

AnimationCache* AnimationCache::sharedAnimationCache() {
    static AnimationCache* instance = new AnimationCache();
    return instance;
}

AnimationCache::AnimationCache() {
    animations_ = Dictionary::create();
    // Held for the life of the singleton, as in the frame cache.
    animations_->retain();
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    animations_->setObject(animation, name);
}

void AnimationCache::removeAnimationByName(const std::string& name) {
    animations_->removeObjectForKey(name);
}

// Callers have to be ready for null, as setDisplayFrameWithAnimationName is.
Animation* AnimationCache::animationByName(const std::string& name) const {
    return animations_->get<Animation>(name);
}

void AnimationCache::removeAll() {
    animations_->removeAllObjects();
}

}  // namespace stage
