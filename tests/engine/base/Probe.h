#pragma once

#include "base/Ref.h"

// Counts live instances so tests can see exactly when objects die.
struct Probe : stage::Ref {
    static int alive;
    int id;
    explicit Probe(int id_ = 0) : id(id_) { ++alive; }
    ~Probe() override { --alive; }
    static Probe* make(int id = 0) {
        auto* p = new Probe(id);
        p->autorelease();
        return p;
    }
};
