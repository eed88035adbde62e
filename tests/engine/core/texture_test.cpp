/*
 * Checks that a texture made from a PNG file gives the same result as an eager decode of the same
 * bytes, though its own decoding waits for a draw. The helpers edit raw PNG bytes chunk by chunk
 * and refit checksums, so that a test can spoil one property and leave the rest valid. The tests
 * write such variants to temporary files, load them through the shared texture cache and compare.
 * Damage to the header or to a pixel data chunk has to refuse the load, while damage inside the
 * compressed stream shows at the first draw.
 */
#include <unistd.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "EngineTest.h"

namespace stage::test {
namespace {

using Bytes = std::vector<unsigned char>;

// Textures made from PNG files keep the file and decode it on the first real
// draw; these tests hold that to what an eager decode gave.
class TextureTest : public EngineTest {
protected:
    static Bytes sheetBytes() { return FileUtils::sharedFileUtils()->getDataFromFile("sheet.png"); }
    std::string writeFile(const std::string& name, const Bytes& bytes) {
        std::string path = ::testing::TempDir() + "texture_test_" + std::to_string(::getpid()) +
                           "_" + name + ".png";
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
};

// PNG stores integers with the most significant byte first, whatever the host's order: 00 00 00 40
// reads as 64.
std::uint32_t pngBe32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           p[3];
}

void pngPutBe32(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

// Offset of the first chunk of this type (its length field).
std::size_t pngChunkAt(const Bytes& png, const char* type) {
    // Skips the 8-byte signature, then walks from chunk to chunk: 4 bytes of length, 4 of type,
    // the data and 4 of checksum, so 13 data bytes make a chunk of 25. An absent type leaves the
    // result near or past the end of the buffer, so callers must ask for a chunk that exists.
    std::size_t pos = 8;
    while (pos + 8 <= png.size() && std::memcmp(&png[pos + 4], type, 4) != 0)
        pos += 12 + pngBe32(&png[pos]);
    return pos;
}

// Recomputes a chunk's checksum in place. The sum covers the type and the data but not the length
// field, hence the start at offset 4 and the 4 extra bytes. The length must already be right, as
// it also locates the checksum.
void pngFixCrc(Bytes& png, std::size_t chunk) {
    const std::uint32_t length = pngBe32(&png[chunk]);
    pngPutBe32(&png[chunk + 8 + length],
               static_cast<std::uint32_t>(crc32(0, &png[chunk + 4], length + 4)));
}

Bytes pngChunk(const std::string& type, const std::string& data) {
    Bytes chunk(12 + data.size());
    // The length goes in first because pngFixCrc reads it back; the type must be four characters
    // to fit its field.
    pngPutBe32(&chunk[0], static_cast<std::uint32_t>(data.size()));
    std::copy(type.begin(), type.end(), chunk.begin() + 4);
    std::copy(data.begin(), data.end(), chunk.begin() + 8);
    pngFixCrc(chunk, 0);
    return chunk;
}

// `chunk` put in before the first chunk of type `before`.
Bytes pngInserted(Bytes png, const char* before, const Bytes& chunk) {
    png.insert(png.begin() + static_cast<std::ptrdiff_t>(pngChunkAt(png, before)), chunk.begin(),
               chunk.end());
    return png;
}

// The same image with its pixel data split over two chunks, and where the
// second one starts.
Bytes pngSplitPixelData(const Bytes& png, std::size_t& second) {
    const std::size_t idat = pngChunkAt(png, "IDAT");
    const std::size_t length = pngBe32(&png[idat]);
    const std::string data(png.begin() + std::ptrdiff_t(idat) + 8,
                           png.begin() + std::ptrdiff_t(idat + 8 + length));
    Bytes out(png.begin(), png.begin() + std::ptrdiff_t(idat));
    // Both halves get their own length and checksum, so the file stays valid; with an odd length
    // the second half takes the spare byte.
    Bytes first = pngChunk("IDAT", data.substr(0, length / 2));
    Bytes rest = pngChunk("IDAT", data.substr(length / 2));
    out.insert(out.end(), first.begin(), first.end());
    second = out.size();
    out.insert(out.end(), rest.begin(), rest.end());
    out.insert(out.end(), png.begin() + std::ptrdiff_t(idat + 12 + length), png.end());
    return out;
}

TEST_F(TextureTest, ASheetKeepsItsSizeUndecodedUntilARealDrawThenDecodesOnce) {
    ImageData eager;
    ASSERT_TRUE(loadImageFile(dataPath("sheet.png"), eager));
    Texture2D* texture = TextureCache::sharedTextureCache()->addImage("sheet.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->isDecoded());
    EXPECT_EQ(texture->getPixelsWide(), eager.width);
    EXPECT_EQ(texture->getPixelsHigh(), eager.height);
    EXPECT_EQ(texture->getContentSize(), Size(64, 32));

    // Frames are cut from the header's size; the director's own frames draw
    // with the null renderer and leave the file alone.
    Scene* scene = runScene();
    Sprite* sprite = Sprite::createWithTexture(texture, Rect(16, 0, 16, 16));
    scene->addChild(sprite);
    step(0.1f, 3);
    EXPECT_FALSE(texture->isDecoded());

    RecordingRenderer recorder;
    director()->drawScene(recorder);
    ASSERT_TRUE(texture->isDecoded());
    ASSERT_EQ(recorder.count(RecordingRenderer::Call::Image), 1u);
    EXPECT_EQ(recorder.calls[0].source, Rect(16, 0, 16, 16));
    const ImageData& decoded = texture->getImage();
    EXPECT_EQ(decoded.width, eager.width);
    EXPECT_EQ(decoded.height, eager.height);
    EXPECT_EQ(decoded.rgba, eager.rgba);

    // The same buffer address after another draw shows that the pixels were kept, not decoded
    // anew.
    const std::uint8_t* pixels = decoded.rgba.data();
    director()->drawScene(recorder);
    EXPECT_EQ(texture->getImage().rgba.data(), pixels);
}

TEST_F(TextureTest, ABrokenPngFileIsRefusedWhenLoadedAsAFullDecodeRefusesIt) {
    const Bytes good = sheetBytes();
    const std::size_t idat = pngChunkAt(good, "IDAT"), iend = pngChunkAt(good, "IEND");
    auto cut = [](const Bytes& png, std::size_t size) {
        return Bytes(png.begin(), png.begin() + std::ptrdiff_t(size));
    };
    auto flipped = [](Bytes png, std::size_t at) {
        png[at] ^= 0x40;
        return png;
    };
    Bytes zeroWidth = good;
    // The header chunk starts at 8 and its data at 16 with the four-byte width, so offset 19 is
    // the width's low byte. For 64 that is the only non-zero byte, and the refitted checksum
    // leaves the width as the sole defect.
    zeroWidth[16 + 3] = 0;
    pngFixCrc(zeroWidth, 8);
    Bytes badText = pngChunk("tEXt", std::string("k\0v", 3));
    badText.back() ^= 0xFF;
    std::size_t second = 0;
    const Bytes split = pngSplitPixelData(good, second);
    struct Case {
        const char* name;
        Bytes bytes;
        bool loads;
    } cases[] = {
        {"whole", good, true},
        {"cut inside the header", cut(good, 20), false},
        {"cut inside the pixel data", cut(good, idat + 40), false},
        {"cut inside the pixel data's checksum", cut(good, iend - 1), false},
        {"cut before the end chunk", cut(good, iend), true},
        {"cut inside the end chunk", cut(good, good.size() - 4), true},
        {"cut inside the second chunk of pixel data", cut(split, second + 20), false},
        {"pixel data failing its checksum", flipped(good, idat + 8 + 10), false},
        {"the end chunk failing its checksum", flipped(good, good.size() - 1), true},
        {"zero width", zeroWidth, false},
        {"a text chunk failing its checksum", pngInserted(good, "IDAT", badText), true},
        {"a well-formed text chunk", pngInserted(good, "IDAT", pngChunk("tEXt", "k")), true},
        {"pixel data in two chunks", split, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageData eager;
        bool decodes;
        {
            // Captured in a scope of its own, so that the eager decoder's messages do not end up
            // in `logs` below.
            LogCapture quiet;
            decodes = loadImageData(c.bytes.data(), c.bytes.size(), eager);
        }
        ASSERT_EQ(decodes, c.loads);
        LogCapture logs;
        std::string path = writeFile(std::to_string(&c - cases), c.bytes);
        Texture2D* texture = TextureCache::sharedTextureCache()->addImage(path);
        EXPECT_EQ(texture != nullptr, c.loads);
        if (!texture) {
            EXPECT_TRUE(logs.containsSubstring("image: PNG "));
            EXPECT_TRUE(logs.contains("TextureCache: cannot load " + path));
            continue;
        }
        EXPECT_EQ(texture->getPixelsWide(), eager.width);
        EXPECT_EQ(texture->getPixelsHigh(), eager.height);
        // Nothing has been drawn here, so getImage() itself has to come up with the decoded
        // pixels.
        EXPECT_EQ(texture->getImage().rgba, eager.rgba);
    }
}

TEST_F(TextureTest, PixelDataOnlyAFullDecodeFindsBrokenIsLoggedOnceAtTheFirstDrawAndDrawsNothing) {
    Bytes wrongStream = sheetBytes();
    const std::size_t idat = pngChunkAt(wrongStream, "IDAT");
    wrongStream[idat + 8] = 0;  // the compressed stream's header, checksum made to match
    pngFixCrc(wrongStream, idat);
    std::size_t second = 0;
    // Ending exactly where the second chunk begins leaves whole chunks with good checksums but
    // only half of the compressed data. A cut 20 bytes further on breaks a chunk and is refused at
    // load.
    const Bytes split = pngSplitPixelData(sheetBytes(), second);
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"a wrong compressed stream", wrongStream},
        {"cut between two chunks of pixel data",
         Bytes(split.begin(), split.begin() + std::ptrdiff_t(second))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            LogCapture quiet;
            ImageData eager;
            ASSERT_FALSE(loadImageData(c.bytes.data(), c.bytes.size(), eager));
        }
        // The prefix keeps these files apart from those of the test above, which uses the same
        // indices and may share the process id.
        std::string path = writeFile(std::string("late_") + std::to_string(&c - cases), c.bytes);
        LogCapture logs;
        Texture2D* texture = TextureCache::sharedTextureCache()->addImage(path);
        ASSERT_NE(texture, nullptr);
        Scene* scene = runScene();
        scene->addChild(Sprite::createWithTexture(texture));
        RecordingRenderer recorder;
        director()->drawScene(recorder);
        director()->drawScene(recorder);
        EXPECT_EQ(recorder.count(RecordingRenderer::Call::Image), 0u);
        EXPECT_EQ(logs.count("Texture2D: cannot decode " + path + ", drawn as nothing"), 1u);
        // The size came from the header, so it survives the failed decode.
        EXPECT_EQ(texture->getPixelsWide(), 64);
        director()->end();
    }
}

}  // namespace
}  // namespace stage::test
