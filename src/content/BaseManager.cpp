/*
 * Keeps each catalogue record twice, in a list for order and in a map for lookup by code; init and
 * reset install empty containers before they call the subclass's loadData, which can fill them
 * through add or addAll.
 */
#include "content/BaseManager.h"

#include "base/Log.h"

BaseManager::~BaseManager() {
    stage::safeRelease(objects_);
    stage::safeRelease(objectCodeMap_);
}

void BaseManager::setObjects(stage::Array* objects) {
    if (objects == objects_) return;
    stage::assignRetained(objects_, objects);
}

void BaseManager::setObjectCodeMap(stage::Dictionary* map) {
    if (map == objectCodeMap_) return;
    stage::assignRetained(objectCodeMap_, map);
}

bool BaseManager::init() {
    setObjects(stage::Array::create());
    setObjectCodeMap(stage::Dictionary::create());
    loadData();
    return true;
}

void BaseManager::clear() {
    // New containers replace the old ones instead of emptying them, so a caller that retained the
    // earlier list keeps its old contents.
    setObjects(stage::Array::create());
    setObjectCodeMap(stage::Dictionary::create());
}

void BaseManager::reset() {
    clear();
    loadData();
}

stage::Ref* BaseManager::get(const std::string& code) {
    stage::Ref* record = objectCodeMap_ ? objectCodeMap_->objectForKey(code) : nullptr;
    stage::log("Get %s = %p", code.c_str(), static_cast<void*>(record));
    return record;
}

void BaseManager::add(const std::string& code, stage::Ref* record) {
    if (!record) return;
    if (!objects_ || !objectCodeMap_) clear();
    objects_->addObject(record);
    objectCodeMap_->setObject(record, code);
}

void BaseManager::addAll(stage::Dictionary* records) {
    if (!records) return;
    for (const auto& entry : *records) add(entry.first, entry.second);
}
