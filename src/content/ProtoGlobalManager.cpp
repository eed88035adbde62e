/*
 * Loads global integer settings from a JSON document and serves them by key.
 * generateProtosWithJson walks the "protos" array, has ProtoGlobal::protoGlobal build an object
 * from each element, and files it in the key map that getValueWithKey reads. The base class
 * manages a separate list and id map, which this loader does not fill. Managers own their
 * containers through retained pointers, released in the destructors.
 */
#include "content/ProtoGlobalManager.h"

#include <new>

#include "base/Log.h"
#include "base/Value.h"
#include "bridge/TOVIContext.h"
#include "content/TextFormat.h"

ProtoBaseManager::~ProtoBaseManager() {
    stage::safeRelease(protos_);
    stage::safeRelease(protoIDMap_);
}

void ProtoBaseManager::setProtos(stage::Array* protos) {
    // Setting the same container again changes nothing, so its reference count stays as it was.
    if (protos == protos_) return;
    stage::assignRetained(protos_, protos);
}

void ProtoBaseManager::setProtoIDMap(stage::Dictionary* map) {
    if (map == protoIDMap_) return;
    stage::assignRetained(protoIDMap_, map);
}

bool ProtoBaseManager::init() {
    setProtos(stage::Array::create());
    setProtoIDMap(stage::Dictionary::create());
    return true;
}

void ProtoBaseManager::reset() {
    setProtos(stage::Array::create());
    setProtoIDMap(stage::Dictionary::create());
}

ProtoGlobal* ProtoGlobal::protoGlobal(const cwjson::Object& object) {
    auto* proto = new (std::nothrow) ProtoGlobal();
    if (!proto) return nullptr;
    // Until autorelease() is called nothing else owns the new object, so both a false result and
    // an exception from a bad member must delete it here. The exception then goes on to the
    // caller, which ends the load.
    try {
        if (!proto->initWithObject(object)) {
            delete proto;
            return nullptr;
        }
    } catch (...) {
        delete proto;
        throw;
    }
    proto->autorelease();
    return proto;
}

bool ProtoGlobal::initWithObject(const cwjson::Object& object) {
    protoID_ = stage::textToUInt(object.getString("proto_global_id").getValue().c_str());
    key_ = object.getString("key").getValue();
    value_ = stage::textToInt(object.getString("value").getValue().c_str());
    return true;
}

ProtoGlobalManager* ProtoGlobalManager::sharedManager() {
    return TOVIContext::current().get<ProtoGlobalManager>([] {
        auto* manager = new ProtoGlobalManager();
        manager->init();
        // The base init() creates just the list and the id map, so the key map is added here.
        manager->setProtoKeyMap(stage::Dictionary::create());
        return manager;
    });
}

ProtoGlobalManager::~ProtoGlobalManager() {
    stage::safeRelease(protoKeyMap_);
}

void ProtoGlobalManager::setProtoKeyMap(stage::Dictionary* map) {
    if (map == protoKeyMap_) return;
    stage::assignRetained(protoKeyMap_, map);
}

void ProtoGlobalManager::generateProtosWithJson(const std::string& json) {
    if (!json.empty()) {
        stage::log("TESTING(in ProtoGlobalManager::generateProtosWithJson): %s",
                   TextFormat::excerpt(json).c_str());
    }
    // The public setter accepts null, so the map may be gone by now.
    if (!protoKeyMap_) setProtoKeyMap(stage::Dictionary::create());
    try {
        cwjson::Root root;
        root.parse(json.c_str());
        // This refers into the parsed document, so root must outlive the loop.
        const cwjson::Array& protos = root.getObject().getValue("protos").toArray();
        for (const cwjson::Value* element = protos.getFirstChild(); element;
             element = element->getNext()) {
            ProtoGlobal* proto = ProtoGlobal::protoGlobal(element->toObject());
            // A repeated key replaces the earlier setting: if "a" comes with 1 and later with 2,
            // getValueWithKey("a") gives 2.
            if (proto) protoKeyMap_->setObject(proto, proto->getKey());
        }
    } catch (const cwjson::JsonError&) {
        stage::log("protoPrizeManager parsing error!!!!!");
    }
}

int ProtoGlobalManager::getValueWithKey(const std::string& key) const {
    if (!protoKeyMap_) return 0;
    auto* proto = protoKeyMap_->get<ProtoGlobal>(key);
    // A stored 0 and an unknown key look the same to the caller.
    return proto ? proto->getValue() : 0;
}
