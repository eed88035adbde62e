/*
 * Emits, moves and draws textured particles from settings in an emitter dictionary or set by the
 * caller. Loading fills the base values and variances, picks gravity or radius motion and finds a
 * texture in a file or embedded in the dictionary. On each update new particles are emitted from
 * an accumulated time budget, then the live ones advance and the expired ones go. A particle gets
 * its random start values and rates of change once, at birth, so an update only adds rate times
 * dt. Particle positions are in the node's space, and draw combines them with its world transform.
 */
#include "core/ParticleSystem.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Value.h"

namespace stage {

namespace {

constexpr unsigned int kMaxParticlesAllowed = 10000;
// Marker values, compared with the configured end size and end radius before variance is applied;
// they keep the start value for the whole life.
constexpr float kStartSizeEqualToEndSize = -1;
constexpr float kStartRadiusEqualToEndRadius = -1;
// "emitterType" of an emitter file.
constexpr int kEmitterGravity = 0;  // particles fly under gravity and speed
constexpr int kEmitterRadius = 1;   // particles circle the source

float num(Dictionary* d, const char* key, float fallback = 0) {
    auto* s = d->get<String>(key);
    // A missing key gives the fallback, so an absent setting reads as 0 unless the caller names
    // another value.
    return s ? s->floatValue() : fallback;
}

std::string str(Dictionary* d, const char* key) {
    return d->valueForKey(key)->getString();
}

float rad(float deg) {
    return deg * static_cast<float>(M_PI) / 180.0f;
}

float clamp01(float v) {
    return std::max(0.0f, std::min(1.0f, v));
}

// Each character adds 6 bits, and a byte leaves as soon as 8 are waiting. For "TWFu", T (19) and W
// (22) make 12 bits: the top 8 give 77, "M", and 4 stay for the next character. Bits left over at
// the end are dropped.
std::vector<unsigned char> base64Decode(const std::string& in) {
    static int table[256];
    static bool ready = false;
    if (!ready) {
        for (int& t : table) t = -1;
        const char* chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(chars[i])] = i;
        ready = true;
    }
    std::vector<unsigned char> out;
    unsigned int buffer = 0;
    int bits = 0;
    for (char ch : in) {
        int v = table[static_cast<unsigned char>(ch)];
        if (v < 0) continue;  // whitespace, padding
        // The buffer is never cleared: old bits shift out at the top, and only the lowest bits, as
        // counted, are read.
        buffer = (buffer << 6) | static_cast<unsigned int>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

// gzip or zlib stream; the raw bytes when they are not compressed.
bool inflateAny(const std::vector<unsigned char>& in, std::vector<unsigned char>& out) {
    if (in.size() < 2) return false;
    bool gz = in[0] == 0x1f && in[1] == 0x8b;
    // A zlib header has 8 (deflate) in the low half of its first byte, and its two bytes as one
    // number divide by 31: 0x78 0x9C is 30876, or 31 times 996.
    bool zl = (in[0] & 0x0f) == 8 && ((in[0] << 8) | in[1]) % 31 == 0;
    if (!gz && !zl) {
        out = in;
        return true;
    }
    z_stream zs{};
    // 15 is the largest window; adding 32 makes zlib detect a gzip or zlib header itself.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;
    zs.next_in = const_cast<unsigned char*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    unsigned char chunk[16384];
    int rc;
    do {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        // Truncated input ends here too: with no input left and no progress, inflate returns
        // Z_BUF_ERROR, so the loop cannot spin forever.
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&zs);
            return false;
        }
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        // The limit is 64 MiB, tested after each 16 KiB chunk, so the output passes it by at most
        // one chunk.
        if (out.size() > (64u << 20)) {  // refuse a decompression bomb
            inflateEnd(&zs);
            return false;
        }
    } while (rc != Z_STREAM_END);
    inflateEnd(&zs);
    return true;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createWithInit<ParticleSystem>(&ParticleSystem::initWithFile, plistFile);
}

ParticleSystem* ParticleSystem::createWithTotalParticles(unsigned int count) {
    return createWithInit<ParticleSystem>(&ParticleSystem::initWithTotalParticles, count);
}

ParticleSystem::~ParticleSystem() {
    safeRelease(texture_);
}

bool ParticleSystem::initWithTotalParticles(unsigned int count) {
    totalParticles_ = std::min(count, kMaxParticlesAllowed);
    // Reserving the full count now spares reallocation while particles are emitted up to it.
    particles_.reserve(totalParticles_);
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    std::string full = FileUtils::sharedFileUtils()->fullPathForFilename(plistFile);
    Dictionary* dict = FileUtils::sharedFileUtils()->createDictionaryWithContentsOfFile(full);
    if (dict->empty()) {
        log("ParticleSystem: cannot read %s", plistFile.c_str());
        return false;
    }
    // Keeps the trailing slash: "fx/fire.plist" gives "fx/", to which a texture name can be
    // appended directly.
    auto slash = full.find_last_of('/');
    return initWithDictionary(
        dict, slash == std::string::npos ? std::string() : full.substr(0, slash + 1));
}

bool ParticleSystem::initWithDictionary(Dictionary* d, const std::string& dirname) {
    float maxParticles = num(d, "maxParticles");
    // Written as a negation so that NaN, for which each comparison is false, is refused as well. A
    // missing key reads as 0 and is refused too.
    if (!(maxParticles >= 1)) {
        log("ParticleSystem: maxParticles %g unusable", maxParticles);
        return false;
    }
    // Capped while still a float, because converting a value beyond the range of unsigned int is
    // undefined.
    if (maxParticles > kMaxParticlesAllowed) {
        log("ParticleSystem: maxParticles %g capped to %u", maxParticles, kMaxParticlesAllowed);
        maxParticles = kMaxParticlesAllowed;
    }
    initWithTotalParticles(static_cast<unsigned int>(maxParticles));

    angle_ = num(d, "angle");
    angleVar_ = num(d, "angleVariance");
    // Without a duration the emitter runs until stopped, whereas the other settings fall back to
    // 0.
    duration_ = num(d, "duration", kDurationInfinity);
    startColor_ = {num(d, "startColorRed"), num(d, "startColorGreen"), num(d, "startColorBlue"),
                   num(d, "startColorAlpha")};
    startColorVar_ = {num(d, "startColorVarianceRed"), num(d, "startColorVarianceGreen"),
                      num(d, "startColorVarianceBlue"), num(d, "startColorVarianceAlpha")};
    endColor_ = {num(d, "finishColorRed"), num(d, "finishColorGreen"), num(d, "finishColorBlue"),
                 num(d, "finishColorAlpha")};
    endColorVar_ = {num(d, "finishColorVarianceRed"), num(d, "finishColorVarianceGreen"),
                    num(d, "finishColorVarianceBlue"), num(d, "finishColorVarianceAlpha")};
    startSize_ = num(d, "startParticleSize");
    startSizeVar_ = num(d, "startParticleSizeVariance");
    endSize_ = num(d, "finishParticleSize");
    endSizeVar_ = num(d, "finishParticleSizeVariance");
    // Moves the node itself; sourcePosition_ is a further offset inside the node and is not read
    // from the dictionary.
    setPosition(Point(num(d, "sourcePositionx"), num(d, "sourcePositiony")));
    posVar_ = Point(num(d, "sourcePositionVariancex"), num(d, "sourcePositionVariancey"));
    startSpin_ = num(d, "rotationStart");
    startSpinVar_ = num(d, "rotationStartVariance");
    endSpin_ = num(d, "rotationEnd");
    endSpinVar_ = num(d, "rotationEndVariance");

    int type = static_cast<int>(num(d, "emitterType"));
    if (type == kEmitterGravity) {
        mode_ = Mode::Gravity;
        gravity_ = Point(num(d, "gravityx"), num(d, "gravityy"));
        speed_ = num(d, "speed");
        speedVar_ = num(d, "speedVariance");
        radialAccel_ = num(d, "radialAcceleration");
        radialAccelVar_ = num(d, "radialAccelVariance");
        tangentialAccel_ = num(d, "tangentialAcceleration");
        tangentialAccelVar_ = num(d, "tangentialAccelVariance");
    } else if (type == kEmitterRadius) {
        mode_ = Mode::Radius;
        // The particle starts at the maximum radius and moves towards the minimum over its life.
        startRadius_ = num(d, "maxRadius");
        startRadiusVar_ = num(d, "maxRadiusVariance");
        endRadius_ = num(d, "minRadius");
        endRadiusVar_ = 0;
        rotatePerSecond_ = num(d, "rotatePerSecond");
        rotatePerSecondVar_ = num(d, "rotatePerSecondVariance");
    } else {
        log("ParticleSystem: unknown emitter type %d", type);
        return false;
    }
    life_ = std::max(0.0f, num(d, "particleLifespan"));
    lifeVar_ = num(d, "particleLifespanVariance");
    float rate = num(d, "emissionRate");
    // Without a positive rate, one is chosen that replaces particles as fast as they die: 100
    // particles living 2 seconds give 50 per second. A zero life gives rate 0, and update then
    // emits nothing. life_ must be set before this line.
    emissionRate_ = rate > 0 ? rate : (life_ > 0 ? static_cast<float>(totalParticles_) / life_ : 0);

    // Texture: the named file if it loads, else the embedded image.
    std::string textureName = str(d, "textureFileName");
    Texture2D* tex = nullptr;
    if (!textureName.empty()) {
        // A relative name is tried beside the emitter file first, then through the normal file
        // lookup.
        std::string path = textureName[0] == '/' ? textureName : dirname + textureName;
        if (FileUtils::sharedFileUtils()->isFileExist(path)) {
            tex = TextureCache::sharedTextureCache()->addImage(path);
        } else if (FileUtils::sharedFileUtils()->isFileExist(
                       FileUtils::sharedFileUtils()->fullPathForFilename(textureName))) {
            tex = TextureCache::sharedTextureCache()->addImage(textureName);
        }
    }
    if (!tex) {
        std::string embedded = str(d, "textureImageData");
        std::string key = textureName.empty() ? dirname + "#particle" : textureName;
        // Asks the cache before decoding, so an embedded image already stored under this key is
        // not unpacked again.
        tex = TextureCache::sharedTextureCache()->textureForKey(key);
        if (!tex && !embedded.empty()) {
            std::vector<unsigned char> bytes;
            ImageData image;
            if (inflateAny(base64Decode(embedded), bytes) &&
                loadImageData(bytes.data(), bytes.size(), image)) {
                tex = TextureCache::sharedTextureCache()->addImageData(std::move(image), key);
            } else {
                log("ParticleSystem: embedded texture unreadable");
            }
        }
    }
    // A missing texture does not fail the init: the particles still live and expire, and draw
    // returns early.
    if (!tex) log("ParticleSystem: no texture; particles will not be drawn");
    setTexture(tex);
    scheduleUpdate();
    return true;
}

// The emitter is a point: its content size stays zero, so the node's origin is
// where particles start (plus the source position).
void ParticleSystem::setTexture(Texture2D* texture) {
    assignRetained(texture_, texture);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Repeated on entering because cleanup unschedules the update, and because
    // initWithTotalParticles alone does not schedule it.
    scheduleUpdate();
}

// Maps the generator's 32-bit state to -1 through 1; 0x80000000 gives 0. The state must not be
// zero, since xorshift turns zero into zero and the result would stay at -1.
float ParticleSystem::random11() {
    // xorshift32: small, fast and repeatable.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_) / 4294967295.0f * 2.0f - 1.0f;
}

void ParticleSystem::initParticle(Particle& p) {
    // Variance may push the life below zero; it is cut to 0, and the particle expires in the next
    // pass of update's loop.
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * random11());
    p.pos = Point(sourcePosition_.x + posVar_.x * random11(),
                  sourcePosition_.y + posVar_.y * random11());
    p.startPos = Point();
    Color4F start{clamp01(startColor_.r + startColorVar_.r * random11()),
                  clamp01(startColor_.g + startColorVar_.g * random11()),
                  clamp01(startColor_.b + startColorVar_.b * random11()),
                  clamp01(startColor_.a + startColorVar_.a * random11())};
    Color4F end{clamp01(endColor_.r + endColorVar_.r * random11()),
                clamp01(endColor_.g + endColorVar_.g * random11()),
                clamp01(endColor_.b + endColorVar_.b * random11()),
                clamp01(endColor_.a + endColorVar_.a * random11())};
    // Divisor for the rates below; 1 stands in for a zero life to avoid dividing by zero.
    float life = p.timeToLive > 0 ? p.timeToLive : 1;
    p.color = start;
    // Change per second: alpha going from 1 to 0 over a life of 2 seconds gives -0.5.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};
    float startSize = std::max(0.0f, startSize_ + startSizeVar_ * random11());
    p.size = startSize;
    // Tests the setting, not the varied value, so variance cannot hide the marker.
    if (endSize_ == kStartSizeEqualToEndSize) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, endSize_ + endSizeVar_ * random11());
        p.deltaSize = (endSize - startSize) / life;
    }
    float startSpin = startSpin_ + startSpinVar_ * random11();
    float endSpin = endSpin_ + endSpinVar_ * random11();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    // In gravity mode this is the direction of flight, in radius mode the starting place on the
    // circle.
    float a = rad(angle_ + angleVar_ * random11());
    if (mode_ == Mode::Gravity) {
        float s = speed_ + speedVar_ * random11();
        p.dir = Point(std::cos(a) * s, std::sin(a) * s);
        p.radialAccel = radialAccel_ + radialAccelVar_ * random11();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * random11();
    } else {
        float startRadius = startRadius_ + startRadiusVar_ * random11();
        float endRadius = endRadius_ + endRadiusVar_ * random11();
        p.radius = startRadius;
        p.deltaRadius =
            endRadius_ == kStartRadiusEqualToEndRadius ? 0 : (endRadius - startRadius) / life;
        p.angle = a;
        // Holds radians per second despite its name, because update adds it to an angle that goes
        // straight into cos and sin. A setting of 180 is stored as about 3.14.
        p.degreesPerSecond = rad(rotatePerSecond_ + rotatePerSecondVar_ * random11());
    }
}

void ParticleSystem::addParticle() {
    if (isFull()) return;
    emitted_ = true;
    particles_.emplace_back();
    initParticle(particles_.back());
}

// Ends emission only; live particles go on moving in update until they expire.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

// Starts over at once: live particles vanish instead of fading out, and emission begins with a
// full duration.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
    emitted_ = false;
}

void ParticleSystem::update(float dt) {
    if (active_ && emissionRate_ > 0) {
        // Seconds per particle, despite the name. At 50 per second it is 0.02; a dt of 0.05 on an
        // empty counter emits two particles and carries 0.01 over to the next frame.
        float rate = 1.0f / emissionRate_;
        // A full system saves up no time, so freed places are not filled by a sudden burst.
        if (!isFull()) emitCounter_ += dt;
        while (!isFull() && emitCounter_ > rate) {
            addParticle();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        if (duration_ != kDurationInfinity && duration_ < elapsed_) stopSystem();
    }
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which makes removal cheap but does not keep the
            // order. The index stays put so that the moved particle is still updated in this pass.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (mode_ == Mode::Gravity) {
            Point radial;
            float len = p.pos.length();
            // A particle exactly at the origin has no outward direction; the test avoids dividing
            // by zero.
            if (len > 0) radial = p.pos * (1.0f / len);
            // The outward direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
            Point tangential(-radial.y, radial.x);
            Point accel = radial * p.radialAccel + tangential * p.tangentialAccel + gravity_;
            // Velocity changes first, and the position then uses the new velocity.
            p.dir = p.dir + accel * dt;
            p.pos = p.pos + p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Computed afresh from angle and radius, so the position chosen at birth no longer
            // counts in this mode. The minus signs put the particle opposite its angle: angle 0
            // and radius 10 give (-10, 0).
            p.pos = Point(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        // Stops at zero, and draw skips such particles. The colours may drift out of range here;
        // draw clamps them.
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    // Requiring emitted_ keeps a system that was stopped before its first particle from removing
    // itself.
    if (!active_ && emitted_ && particles_.empty() && autoRemoveOnFinish_) {
        unscheduleUpdate();
        if (parent_) {
            // Removal may drop the last reference to us: nothing after it.
            parent_->removeChild(this, true);
        }
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& world) {
    if (!texture_ || particles_.empty()) return;
    Rect source(0, 0, static_cast<float>(texture_->getPixelsWide()),
                static_cast<float>(texture_->getPixelsHigh()));
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        AffineTransform local;
        // Negated because rotation is clockwise in degrees, as for nodes.
        float r = rad(-p.rotation);
        local.a = std::cos(r);
        local.b = std::sin(r);
        local.c = -std::sin(r);
        local.d = std::cos(r);
        local.tx = p.pos.x;
        local.ty = p.pos.y;
        // Clamped, so never negative: adding a half rounds.
        // NOLINTNEXTLINE(bugprone-incorrect-roundings)
        auto to8 = [](float v) { return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f); };
        // The node's opacity scales the particle's alpha: an alpha of 0.5 becomes 128, and with
        // opacity 128 the result is 64. The node's colour plays no part.
        Color4B c{to8(p.color.r), to8(p.color.g), to8(p.color.b),
                  static_cast<std::uint8_t>(to8(p.color.a) * opacity_ / 255)};
        // The square is centred on the particle, so it turns and grows about its middle: size 10
        // spans -5 to 5.
        renderer.drawTexture(*texture_, source, false,
                             Rect(-p.size / 2, -p.size / 2, p.size, p.size), false, false,
                             world.concat(local), c);
    }
}

}  // namespace stage
