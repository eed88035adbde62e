#pragma once

#include "bridge/TOVIContext.h"

// An empty context for the lifetime of the object (one test case): the
// controllers, the catalogues and the random source are made afresh on first
// use, from whatever host is installed then, and destroyed by end() or at
// the latest with the object, which puts the previous context back.
class FreshContext {
public:
    FreshContext() : previous_(TOVIContext::install(&context_)) {}
    ~FreshContext() { end(); }
    FreshContext(const FreshContext&) = delete;
    FreshContext& operator=(const FreshContext&) = delete;

    // Destroys what the test made and puts the previous context back. Call it
    // while the test's host is still installed where what goes talks to it.
    void end() {
        if (ended_) return;
        ended_ = true;
        context_.reset();
        TOVIContext::install(previous_);
    }

    TOVIContext& context() { return context_; }

private:
    TOVIContext context_;
    TOVIContext* previous_;
    bool ended_ = false;
};
