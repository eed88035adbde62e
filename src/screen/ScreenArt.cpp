/*
 * Looks up art by frame name and cleans up raw text, giving callers something usable when either
 * is bad. Sprite and mirror requests first go through haveFrame, which notes each missing name in
 * a set owned by the current context, and then fall back to a generated checkered texture.
 * Particle effects have no such fallback and come back null. On the text side, firstCharacter
 * relies on validUtf8 having run first.
 */
#include "screen/ScreenArt.h"

#include <set>

#include "base/Log.h"
#include "bridge/TOVIContext.h"
#include "core/ParticleSystem.h"
#include "core/Sprite.h"
#include "core/Texture.h"
#include "ui/ReflectionImageNode.h"

namespace ScreenArt {

namespace {

// Missing names already logged, per context: a context made afresh logs
// each again.
struct LoggedFrames {
    std::set<std::string> names;
};

std::set<std::string>& loggedFrames() {
    return TOVIContext::current().get<LoggedFrames>([] { return new LoggedFrames(); })->names;
}

bool haveFrame(const std::string& frame) {
    if (stage::SpriteFrameCache::sharedSpriteFrameCache()->hasSpriteFrame(frame)) return true;
    // The second member is true only when the name was not in the set yet, so a frame requested on
    // each redraw logs once.
    if (loggedFrames().insert(frame).second) {
        stage::log("ScreenArt: missing frame %s, drawing a placeholder", frame.c_str());
    }
    return false;
}

stage::Sprite* placeholder() {
    const char* key = "screen:placeholder";
    stage::TextureCache* cache = stage::TextureCache::sharedTextureCache();
    stage::Texture2D* texture = cache->textureForKey(key);
    if (!texture) {
        stage::ImageData image;
        image.width = image.height = 8;
        image.rgba.assign(8 * 8 * 4, 0);
        // Each pixel falls in one of four 4 x 4 squares: i = 4 is row 0, column 4, sum 1, black; i
        // = 36 is row 4, column 4, sum 2, magenta. Green stays at the 0 it was filled with.
        for (std::size_t i = 0; i < 64; ++i) {
            // Magenta and black squares: plainly not art.
            bool on = ((i / 8) / 4 + (i % 8) / 4) % 2 == 0;
            image.rgba[i * 4 + 0] = on ? 255 : 0;
            image.rgba[i * 4 + 2] = on ? 255 : 0;
            image.rgba[i * 4 + 3] = 255;
        }
        texture = cache->addImageData(std::move(image), key);
    }
    stage::Sprite* sprite =
        texture ? stage::Sprite::createWithTexture(texture) : stage::Sprite::create();
    return sprite;
}

}  // namespace

stage::Sprite* sprite(const std::string& frame) {
    if (haveFrame(frame)) {
        if (stage::Sprite* s = stage::Sprite::createWithSpriteFrameName(frame)) return s;
    }
    return placeholder();
}

stage::Node* mirrorImage(const std::string& halfFrame) {
    if (haveFrame(halfFrame)) {
        if (auto* node = ReflectionImageNode::createWithSpriteFrameName(halfFrame)) return node;
    }
    return placeholder();
}

stage::ParticleSystem* particles(const std::string& plist) {
    stage::ParticleSystem* p = stage::ParticleSystem::create(plist);
    if (!p) {
        stage::log("ScreenArt: no particle effect %s", plist.c_str());
        return nullptr;
    }
    p->setAutoRemoveOnFinish(true);
    return p;
}

bool hasFrame(const std::string& frame) {
    return haveFrame(frame);
}

int missingFrameCount() {
    return static_cast<int>(loggedFrames().size());
}

void fitWidth(stage::Node* node, float most) {
    if (!node) return;
    const float width = node->getContentSize().width;
    // The scale is replaced, not multiplied: width 200 with most 150 gives 0.75.
    node->setScale(width > most ? most / width : 1.0f);
}

std::string validUtf8(const std::string& text) {
    static const char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char c = s[i];
        // A length of 0 marks a byte that cannot lead a sequence: a stray continuation byte, C0,
        // C1, or F5 and above.
        std::size_t len = 0;
        unsigned int cp = 0;
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        }
        // The length test must come before the loop, or a sequence cut off by the end of the text
        // would be read past its last byte.
        bool ok = len > 0 && i + len <= n;
        for (std::size_t k = 1; ok && k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                ok = false;
            } else {
                // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
                cp = (cp << 6) | (s[i + k] & 0x3F);
            }
        }
        // Overlong forms, surrogates and values past U+10FFFF are refused.
        if (ok && ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                   (cp >= 0xD800 && cp <= 0xDFFF))) {
            ok = false;
        }
        if (ok) {
            out.append(text, i, len);
            i += len;
        } else {
            out += kReplacement;
            ++i;
            // One replacement covers the bad lead and at most len - 1 continuation bytes, so ED A0
            // 80 yields a single mark, while stray continuation bytes get one each.
            while (i < n && (s[i] & 0xC0) == 0x80 && len > 1) {
                ++i;
                --len;
            }
        }
    }
    return out;
}

std::string firstCharacter(const std::string& text) {
    std::string valid = validUtf8(text);
    if (valid.empty()) return valid;
    std::size_t len = 1;
    while (len < valid.size() && (static_cast<unsigned char>(valid[len]) & 0xC0) == 0x80) ++len;
    return valid.substr(0, len);
}

}  // namespace ScreenArt
