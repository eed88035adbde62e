// Reads any bytes as a move; a move that is read must print to a text that
// reads back into a move printing the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/Log.h"
#include "base/Ref.h"
#include "records/MoveData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    stage::AutoreleasePool pool;
    stage::LogCapture quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    MoveData* move = MoveData::moveDataWithJson(text);
    if (!move) return 0;
    std::string printed = move->toJsonString();
    MoveData* again = MoveData::moveDataWithJson(printed);
    if (!again || again->toJsonString() != printed) std::abort();
    return 0;
}
