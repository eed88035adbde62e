#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Dictionary.h"
#include "core/Node.h"
#include "core/Texture.h"

namespace stage {

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
};

// A particle emitter configured from a particle property list (gravity or
// radius mode; texture embedded as gzip'd base64 PNG or named by file).
// Steps in its per-frame update; random numbers come from its own seeded
// generator, so runs repeat exactly.
class ParticleSystem : public Node {
public:
    enum class Mode { Gravity = 0, Radius = 1 };
    static constexpr float kDurationInfinity = -1;

    // None (logged) when the file is missing or unusable.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(unsigned int count);
    ~ParticleSystem() override;
    bool initWithFile(const std::string& plistFile);
    bool initWithDictionary(Dictionary* dict, const std::string& dirname);
    bool initWithTotalParticles(unsigned int count);

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& world) override;

    void stopSystem();
    void resetSystem();
    bool isActive() const { return active_; }
    bool isFull() const { return particles_.size() >= totalParticles_; }
    std::size_t getParticleCount() const { return particles_.size(); }
    unsigned int getTotalParticles() const { return totalParticles_; }
    void setTotalParticles(unsigned int n) { totalParticles_ = n; }

    // An emitter set to remove itself leaves its parent once it is stopped and
    // its last particle has died. One that has not emitted since it was
    // created or reset stays, so it may be created stopped and started later.
    void setAutoRemoveOnFinish(bool on) { autoRemoveOnFinish_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float r) { emissionRate_ = r; }
    Mode getEmitterMode() const { return mode_; }
    float getLife() const { return life_; }
    void setLife(float l) { life_ = l; }
    void setLifeVar(float l) { lifeVar_ = l; }
    Point getGravity() const { return gravity_; }
    void setGravity(const Point& g) { gravity_ = g; }
    void setSpeed(float s) { speed_ = s; }
    void setSpeedVar(float s) { speedVar_ = s; }
    void setAngle(float a) { angle_ = a; }
    void setAngleVar(float a) { angleVar_ = a; }
    Point getPosVar() const { return posVar_; }
    void setPosVar(const Point& v) { posVar_ = v; }
    Point getSourcePosition() const { return sourcePosition_; }
    void setSourcePosition(const Point& p) { sourcePosition_ = p; }
    Texture2D* getTexture() const { return texture_; }
    void setTexture(Texture2D* texture);
    void setSeed(std::uint32_t seed) { rng_ = seed ? seed : 1; }

    struct Particle {
        Point pos, startPos;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // gravity mode
        Point dir;
        float radialAccel = 0, tangentialAccel = 0;
        // radius mode
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };
    const std::vector<Particle>& getParticles() const { return particles_; }

public:
    ParticleSystem() = default;

protected:
    float random11();  // in [-1, 1]
    void addParticle();
    void initParticle(Particle& p);

    std::vector<Particle> particles_;
    unsigned int totalParticles_ = 0;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    bool emitted_ = false;  // since creation or the last reset
    float duration_ = kDurationInfinity;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    float emissionRate_ = 0;
    Mode mode_ = Mode::Gravity;
    std::uint32_t rng_ = 0x2545F491u;

    float life_ = 1, lifeVar_ = 0;
    float angle_ = 90, angleVar_ = 0;
    Point sourcePosition_, posVar_;
    float startSize_ = 1, startSizeVar_ = 0, endSize_ = -1, endSizeVar_ = 0;
    Color4F startColor_, startColorVar_{0, 0, 0, 0}, endColor_, endColorVar_{0, 0, 0, 0};
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    // gravity mode
    Point gravity_;
    float speed_ = 0, speedVar_ = 0;
    float radialAccel_ = 0, radialAccelVar_ = 0;
    float tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    // radius mode
    float startRadius_ = 0, startRadiusVar_ = 0, endRadius_ = 0, endRadiusVar_ = 0;
    float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;

    Texture2D* texture_ = nullptr;
};

using ParticleSystemQuad = ParticleSystem;

}  // namespace stage
