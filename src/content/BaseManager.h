#pragma once
#include <string>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Ref.h"

// Shared base of the catalogue managers: the records in the order they were
// added, and a map from product id to record.
class BaseManager : public stage::Ref {
public:
    ~BaseManager() override;

    virtual stage::Array* getObjects() const { return objects_; }
    virtual void setObjects(stage::Array* objects);
    virtual stage::Dictionary* getObjectCodeMap() const { return objectCodeMap_; }
    virtual void setObjectCodeMap(stage::Dictionary* map);
    // Installs empty containers, then loads the catalogue.
    virtual bool init();
    virtual void clear();
    virtual void reset();
    virtual stage::Ref* get(const std::string& code);
    // A second record with the same code replaces the first in the map; both
    // stay in the list.
    virtual void add(const std::string& code, stage::Ref* record);
    virtual void addAll(stage::Dictionary* records);
    virtual void loadData() = 0;

protected:
    BaseManager() = default;

private:
    stage::Array* objects_ = nullptr;
    stage::Dictionary* objectCodeMap_ = nullptr;
};
