/*
 * Selects the host behind the bridge, an installed pointer that is swapped atomically and not
 * owned here or else the JNI host, and turns its text maps into engine dictionaries.
 */
#include "bridge/TOVIHost.h"

#include <atomic>

#include "base/Dictionary.h"
#include "base/Value.h"

namespace {
std::atomic<TOVIHost*> gInstalled{nullptr};
}

TOVIHost* TOVIHost::current() {
    // Loaded once, so an install(nullptr) on another thread cannot slip in between the test and
    // the return.
    TOVIHost* host = gInstalled.load();
    return host ? host : jniHost();
}

TOVIHost* TOVIHost::install(TOVIHost* host) {
    return gInstalled.exchange(host);
}

stage::Dictionary* TOVIHost::dictionaryFromTextMap(const HostTextMap& map) {
    stage::Dictionary* dict = stage::Dictionary::create();
    for (const auto& entry : map) dict->setObject(stage::String::create(entry.second), entry.first);
    return dict;
}
