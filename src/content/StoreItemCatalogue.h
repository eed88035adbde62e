#pragma once

#include <string>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "bridge/TOVIContext.h"
#include "content/BaseManager.h"

// The catalogue of one kind of store item, filled from the host by `Load`
// (one of the facade's catalogue loaders). The managers of the store items
// build on it and keep only their own lookups.
template <class Item, stage::Dictionary* (*Load)()>
class StoreItemCatalogue : public BaseManager {
public:
    // clear(), then every record of the host catalogue.
    void loadData() override {
        clear();
        addAll(Load());
    }

protected:
    // The record with that product id; none when absent or of another kind.
    Item* item(const std::string& code) { return dynamic_cast<Item*>(get(code)); }

    // The first record, in catalogue order, that `matches`.
    template <class Matches>
    Item* firstItem(Matches matches) {
        stage::Array* all = getObjects();
        if (!all) return nullptr;
        for (stage::Ref* r : *all) {
            auto* i = dynamic_cast<Item*>(r);
            if (i && matches(i)) return i;
        }
        return nullptr;
    }

    // The current context's manager: made by `make` and loaded on first use.
    template <class Manager, class Make>
    static Manager* shared(Make make) {
        return TOVIContext::current().get<Manager>([&make] {
            Manager* m = make();
            m->init();
            return m;
        });
    }
};
