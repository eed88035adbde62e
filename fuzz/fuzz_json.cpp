// Reads any bytes as a JSON document; whatever was read (also the part kept
// before an error) must print to text that reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "json/cwjson.h"

namespace {
void checkRoundTrip(const cwjson::Root& root, bool pretty) {
    std::string printed = root.printToString(pretty);
    cwjson::Root again;
    again.parse(printed.c_str());  // must not throw
    if (again.printToString(pretty) != printed) std::abort();
    std::unique_ptr<cwjson::Value> copy(root.clone());
    if (static_cast<cwjson::Root&>(*copy).printToString(pretty) != printed) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An exact-size buffer, so that a read past the NUL is caught.
    std::unique_ptr<char[]> text(new char[size + 1]);
    std::memcpy(text.get(), data, size);
    text[size] = '\0';
    cwjson::Root root;
    try {
        root.parse(text.get());
    } catch (const cwjson::JsonError&) {
    }
    if (!root.getContent()) return 0;
    checkRoundTrip(root, false);
    checkRoundTrip(root, true);
    return 0;
}
