#pragma once
#include <cstdint>
#include <string>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Ref.h"
#include "json/cwjson.h"

// Base of the managers that load "protos" documents from the host.
class ProtoBaseManager : public stage::Ref {
public:
    ~ProtoBaseManager() override;

    virtual stage::Array* getProtos() const { return protos_; }
    virtual void setProtos(stage::Array* protos);
    virtual stage::Dictionary* getProtoIDMap() const { return protoIDMap_; }
    virtual void setProtoIDMap(stage::Dictionary* map);
    virtual bool init();
    virtual void generateProtosWithJson(const std::string& json) = 0;
    virtual void reset();

protected:
    ProtoBaseManager() = default;

private:
    stage::Array* protos_ = nullptr;
    stage::Dictionary* protoIDMap_ = nullptr;
};

// One global setting: a key and its integer value.
class ProtoGlobal : public stage::Ref {
public:
    // Reads "proto_global_id", "key" and "value" (decimal texts); throws
    // cwjson::JsonError when a member is missing or not a string.
    static ProtoGlobal* protoGlobal(const cwjson::Object& object);
    bool initWithObject(const cwjson::Object& object);

    virtual std::uint32_t getProtoID() const { return protoID_; }
    virtual void setProtoID(std::uint32_t id) { protoID_ = id; }
    virtual const std::string& getKey() const { return key_; }
    virtual void setKey(const std::string& key) { key_ = key; }
    virtual int getValue() const { return value_; }
    virtual void setValue(int value) { value_ = value; }

private:
    std::uint32_t protoID_ = 0;
    std::string key_;
    int value_ = 0;
};

// The global settings table: key -> ProtoGlobal.
class ProtoGlobalManager : public ProtoBaseManager {
public:
    static ProtoGlobalManager* sharedManager();
    ~ProtoGlobalManager() override;

    virtual stage::Dictionary* getProtoKeyMap() const { return protoKeyMap_; }
    virtual void setProtoKeyMap(stage::Dictionary* map);

    // Adds to (and overwrites) what is loaded; a malformed element stops the
    // load and keeps the settings read before it.
    void generateProtosWithJson(const std::string& json) override;
    // 0 when there is no setting of that key.
    int getValueWithKey(const std::string& key) const;

protected:
    ProtoGlobalManager() = default;

private:
    stage::Dictionary* protoKeyMap_ = nullptr;
};
