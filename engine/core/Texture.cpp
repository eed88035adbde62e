/*
 * Decodes PNG and JPEG bytes into RGBA pixels, wraps them in reference-counted textures and caches
 * those textures by resolved path. A PNG entering through the cache is checked without being
 * inflated: its header gives the size, its chunks are walked for damage, and the compressed bytes
 * wait in the texture until getImage is first called. A JPEG is decoded before its texture exists.
 * Creators hand out autoreleased textures, and the cache adds a reference of its own, so an entry
 * stays alive until one of the remove methods drops it.
 */
#include "core/Texture.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "core/Director.h"

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace stage {

namespace {

// Bounds each side, so the largest accepted RGBA buffer is 16384 * 16384 * 4 bytes, exactly 1 GiB.
constexpr png_uint_32 kMaxPngSide = 16384;

// Reads the header into `image` (to be freed by the caller on success).
bool beginPng(const unsigned char* data, std::size_t size, png_image& image) {
    // libpng wants the control structure zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        log("image: PNG header unreadable (%s)", image.message);
        return false;
    }
    // Set after the header is read, this overrides the file's own layout: palette, grey and 16-bit
    // images all come out of libpng as four 8-bit channels.
    image.format = PNG_FORMAT_RGBA;
    // Refuse absurd sizes before allocating (a hostile or broken file).
    if (image.width == 0 || image.height == 0 || image.width > kMaxPngSide ||
        image.height > kMaxPngSide) {
        log("image: PNG size %ux%u refused", image.width, image.height);
        png_image_free(&image);
        return false;
    }
    return true;
}

// Leaves `out` untouched on failure, because the pixels go into a local vector that is moved over
// only after libpng has finished.
bool decodePng(const unsigned char* data, std::size_t size, ImageData& out) {
    png_image image;
    if (!beginPng(data, size, image)) return false;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which matches the buffer size computed above.
    // No background colour is needed because the output keeps its alpha channel.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        log("image: PNG data unreadable (%s)", image.message);
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(pixels);
    return true;
}

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

// What decoding would find wrong with the chunks, without inflating anything:
// a critical chunk failing its checksum (a failing ancillary one is skipped, as
// the decoder does) or the file ending before its pixel data does. What follows
// the pixel data is never read. A file cut exactly between two chunks of pixel
// data passes here; its decode fails on first use instead.
bool pngChunksIntact(const unsigned char* data, std::size_t size) {
    // Skips the 8-byte signature. From here `pos` is at the start of a chunk and never exceeds
    // `size`.
    std::size_t pos = 8;
    bool sawPixels = false;
    while (size - pos >= 8) {
        const std::uint32_t length = bigEndian32(data + pos);
        const unsigned char* type = data + pos + 4;
        const bool pixels = std::memcmp(type, "IDAT", 4) == 0;
        // The first chunk after the run of pixel data settles the answer, so its own length and
        // checksum are not looked at.
        if (sawPixels && !pixels) return true;
        // A chunk takes 12 bytes besides its data: length, type and checksum, 4 each. Subtracting
        // from `size` step by step, rather than adding to `pos`, keeps a huge length from
        // overflowing the comparison.
        if (length > 0x7fffffffu || size - pos < 12 || size - pos - 12 < length) break;
        const std::uint32_t stored = bigEndian32(data + pos + 8 + length);
        // Bit 0x20 is what makes an ASCII letter lower case, and PNG marks ancillary chunks by a
        // lower-case first letter. 'I' is 0x49, so IDAT is critical; 't' is 0x74, so tEXt is not.
        const bool critical = (type[0] & 0x20) == 0;
        // The checksum covers type and data but not the length field. For a 13-byte header chunk
        // at 8 it runs over 17 bytes from offset 12, is compared with the value at 29, and `pos`
        // then moves to 33.
        if (critical && crc32(crc32(0, nullptr, 0), type, length + 4) != stored) {
            log("image: PNG data unreadable (%.4s: CRC error)",
                reinterpret_cast<const char*>(type));
            return false;
        }
        sawPixels = sawPixels || pixels;
        pos += 12 + std::size_t(length);
    }
    // Pixel data was seen and fewer than 8 bytes remain, too few for another chunk header. Leaving
    // the loop through the break has at least 8 bytes remaining and falls through to the failure.
    if (sawPixels && size - pos < 8) return true;
    log("image: PNG data unreadable (file ends at byte %zu inside a chunk)", size);
    return false;
}

bool isPng(const unsigned char* data, std::size_t size) {
    static const unsigned char pngSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return size >= 8 && std::memcmp(data, pngSig, 8) == 0;
}

// Extends libjpeg's error manager with a jump target. `mgr` must stay the first member, since
// jpegErrorExit casts the library's pointer to it back to the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg requires that this callback does not return, so it logs and jumps back to the setjmp in
// decodeJpeg, which cleans up and reports failure.
void jpegErrorExit(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    log("image: JPEG unreadable (%s)", message);
    std::longjmp(err->jump, 1);
}

// Replaces the library's handler for warnings and trace messages. They are dropped and do not make
// the decode fail.
void jpegSilence(j_common_ptr, int) {}

bool decodeJpeg(const unsigned char* data, std::size_t size, ImageData& out) {
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegSilence;
    // Everything that must survive the longjmp lives outside this frame's
    // locals that change after setjmp.
    struct Buffers {
        std::vector<std::uint8_t> pixels, row;
    };
    // Held on the heap because longjmp runs no destructors. The pointer itself is not changed
    // after setjmp, so the error branch can still delete through it.
    Buffers* buffers = new Buffers();
    std::vector<std::uint8_t>* pixels = &buffers->pixels;
    // Must come before the first library call that can fail. It returns 0 now and a nonzero value
    // when jpegErrorExit jumps here.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        delete buffers;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Reading the header fills in default output settings, so the override has to sit between that
    // call and the start of decompression.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_width == 0 || info.output_width > 16384 || info.output_height > 16384 ||
        info.output_components != 3) {
        log("image: JPEG size or layout refused");
        jpeg_destroy_decompress(&info);
        delete buffers;
        return false;
    }
    const std::size_t w = info.output_width, h = info.output_height;
    pixels->resize(w * h * 4);
    std::vector<std::uint8_t>& row = buffers->row;
    row.resize(w * 3);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        std::size_t y = info.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        std::uint8_t* dst = pixels->data() + y * w * 4;
        // Widens 3 bytes per pixel to 4 with full opacity, as JPEG has no alpha. Pixel 2 is read
        // from bytes 6 to 8 of the row and written to bytes 8 to 11.
        for (std::size_t x = 0; x < w; ++x) {
            dst[x * 4 + 0] = row[x * 3 + 0];
            dst[x * 4 + 1] = row[x * 3 + 1];
            dst[x * 4 + 2] = row[x * 3 + 2];
            dst[x * 4 + 3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.rgba = std::move(*pixels);
    delete buffers;
    return true;
}

}  // namespace

bool loadImageData(const unsigned char* data, std::size_t size, ImageData& out) {
    if (isPng(data, size)) return decodePng(data, size, out);
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return decodeJpeg(data, size, out);
    log("image: not a PNG or JPEG (%zu bytes)", size);
    return false;
}

// An empty file counts as unreadable, since the loader's empty result is the only failure sign
// tested here.
bool loadImageFile(const std::string& path, ImageData& out) {
    std::vector<unsigned char> bytes = FileUtils::sharedFileUtils()->getDataFromFile(path);
    if (bytes.empty()) {
        log("image: cannot read %s", path.c_str());
        return false;
    }
    if (!loadImageData(bytes.data(), bytes.size(), out)) {
        log("image: cannot decode %s", path.c_str());
        return false;
    }
    return true;
}

// --- texture ---

namespace {
// Read by setUp when a texture is created, so changing it leaves existing textures as they are.
PixelFormat g_defaultFormat = PixelFormat::RGBA8888;
}  // namespace

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) {
    g_defaultFormat = format;
}
PixelFormat Texture2D::defaultAlphaPixelFormat() {
    return g_defaultFormat;
}

// Rejects pixels whose byte count disagrees with the stated size, so code that later indexes by
// width and height stays inside the buffer. The result is autoreleased; a caller that keeps it
// must retain it.
Texture2D* Texture2D::createWithImage(ImageData image) {
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != image.byteCount()) {
        log("Texture2D: image data does not match its size");
        return nullptr;
    }
    auto* t = new Texture2D();
    t->width_ = image.width;
    t->height_ = image.height;
    t->image_ = std::move(image);
    t->setUp();
    return t;
}

Texture2D* Texture2D::createWithPngData(std::vector<unsigned char> png, const std::string& name) {
    png_image header;
    if (!isPng(png.data(), png.size())) {
        log("image: not a PNG (%zu bytes)", png.size());
        return nullptr;
    }
    if (!beginPng(png.data(), png.size(), header)) return nullptr;
    const int width = static_cast<int>(header.width), height = static_cast<int>(header.height);
    // Only the size was wanted. The read state refers to the bytes in `png`, and getImage starts a
    // fresh read later.
    png_image_free(&header);
    if (!pngChunksIntact(png.data(), png.size())) return nullptr;
    auto* t = new Texture2D();
    t->width_ = width;
    t->height_ = height;
    t->encoded_ = std::move(png);
    t->name_ = name;
    t->setUp();
    return t;
}

// Runs last in both creators because it needs width_ and height_. With a content scale factor of
// 2, a 200 by 100 pixel image measures 100 by 50 points.
void Texture2D::setUp() {
    format_ = g_defaultFormat;
    float csf = Director::sharedDirector()->getContentScaleFactor();
    contentSize_ = Size(float(width_) / csf, float(height_) / csf);
    autorelease();
}

// Const for callers, yet it fills the mutable members on first use. A non-empty encoded_ is the
// only sign that decoding is still due.
const ImageData& Texture2D::getImage() const {
    if (encoded_.empty()) return image_;
    ImageData decoded;
    if (decodePng(encoded_.data(), encoded_.size(), decoded) && decoded.width == width_ &&
        decoded.height == height_) {
        image_ = std::move(decoded);
    } else {
        log("Texture2D: cannot decode %s, drawn as nothing", name_.c_str());
    }
    // Tried once: the bytes are not needed again either way.
    std::vector<unsigned char>().swap(encoded_);
    return image_;
}

Texture2D::~Texture2D() {
    // Whatever was stored through rendererSlot() is owned by the texture and dies with it.
    delete resource_;
}

// --- cache ---

TextureCache* TextureCache::sharedTextureCache() {
    static TextureCache* instance = new TextureCache();
    return instance;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        log("TextureCache: empty image name");
        return nullptr;
    }
    // The resolved path is the key, so two names that resolve to the same file share one texture.
    std::string full = FileUtils::sharedFileUtils()->fullPathForFilename(path);
    auto it = textures_.find(full);
    if (it != textures_.end()) return it->second;
    std::vector<unsigned char> bytes = FileUtils::sharedFileUtils()->getDataFromFile(full);
    if (bytes.empty()) {
        log("image: cannot read %s", full.c_str());
        log("TextureCache: cannot load %s", path.c_str());
        return nullptr;
    }
    if (isPng(bytes.data(), bytes.size())) {
        Texture2D* t = Texture2D::createWithPngData(std::move(bytes), full);
        if (!t) {
            log("image: cannot decode %s", full.c_str());
            log("TextureCache: cannot load %s", path.c_str());
            return nullptr;
        }
        // This is the cache's own reference, separate from the pending autorelease. The remove
        // methods give it back.
        t->retain();
        textures_.emplace(full, t);
        return t;
    }
    // A JPEG (or not an image at all) is decoded now.
    ImageData image;
    if (!loadImageData(bytes.data(), bytes.size(), image)) {
        log("image: cannot decode %s", full.c_str());
        log("TextureCache: cannot load %s", path.c_str());
        return nullptr;
    }
    return addImageData(std::move(image), full);
}

// When the key is already present the existing texture wins and the new pixels are discarded.
Texture2D* TextureCache::addImageData(ImageData image, const std::string& key) {
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    Texture2D* t = Texture2D::createWithImage(std::move(image));
    if (!t) return nullptr;
    t->retain();
    textures_.emplace(key, t);
    return t;
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
    // The key is tried as given first, which finds textures stored by addImageData under names
    // that are not file paths. Only then is it resolved like a file name.
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        it = textures_.find(FileUtils::sharedFileUtils()->fullPathForFilename(key));
        if (it == textures_.end()) return nullptr;
    }
    return it->second;
}

// Searches by pointer through the whole map, since a texture does not know its key. A texture that
// is not cached is left alone.
void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            texture->release();
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = textures_.find(key);
    if (it == textures_.end())
        it = textures_.find(FileUtils::sharedFileUtils()->fullPathForFilename(key));
    if (it == textures_.end()) return;
    Texture2D* t = it->second;
    textures_.erase(it);
    t->release();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means the cache's reference is the last one, so the release destroys the
        // texture. erase supplies the next iterator, because the current one becomes invalid.
        if (it->second->retainCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // Gives up the cache's references only; a texture retained elsewhere lives on but can no
    // longer be found here.
    for (auto& kv : textures_) kv.second->release();
    textures_.clear();
}

}  // namespace stage
