#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Node.h"
#include "core/Texture.h"

namespace stage {

enum class TextAlignment { Left, Center, Right };
enum class VerticalTextAlignment { Top, Center, Bottom };

// The real font file for a font name: an existing file (as given or through
// FileUtils' search paths) is used as is; otherwise the alias table maps the
// names the game's content uses to installed fonts. Unknown names fall back to
// the default sans font.
std::string resolveFontPath(const std::string& fontName);

// Metrics of one font at one size, measured with FreeType and cached per glyph.
// In points (one point per pixel at the measuring size).
class FontMetrics {
public:
    struct Glyph {
        std::uint32_t index = 0;
        float advance = 0;
    };
    const std::string& path() const { return path_; }
    float size() const { return size_; }
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }  // negative below the baseline
    float lineHeight() const { return ascender_ - descender_; }
    bool valid() const { return valid_; }
    const Glyph& glyph(std::uint32_t codepoint);
    float kerning(std::uint32_t leftIndex, std::uint32_t rightIndex);

private:
    friend class FontCache;
    FontMetrics() = default;
    struct FaceHandle;
    std::shared_ptr<FaceHandle> face_;
    std::string path_;
    float size_ = 0;
    float ascender_ = 0, descender_ = 0;
    bool valid_ = false;
    bool hasKerning_ = false;
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    std::unordered_map<std::uint64_t, float> kerning_;
};

// One FreeType face per font file, one metrics table per font and size.
class FontCache {
public:
    static FontCache* sharedFontCache();
    // Never null; an unreadable font gives invalid metrics (and a log line).
    FontMetrics* metrics(const std::string& fontPath, float size);
    void purge();
    // How many font files have been opened (for checking the cache).
    std::size_t facesOpened() const { return facesOpened_; }

private:
    FontCache();
    ~FontCache();
    struct Impl;
    Impl* impl_;
    std::size_t facesOpened_ = 0;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::vector<std::uint32_t> decodeUtf8(const std::string& text);

// What a button (or any holder of a title) needs from a label.
class LabelProtocol {
public:
    virtual ~LabelProtocol() = default;
    virtual void setString(const std::string& text) = 0;
    virtual const std::string& getString() const = 0;
};

// A TrueType label. Without dimensions its content size is the text's extent
// (widest line by line count times the line height); with dimensions the text
// wraps greedily at spaces inside the box width (a word wider than the box
// breaks between letters) and the box is the content size (a zero box height
// takes the text's height). Anchor (0.5, 0.5).
class LabelTTF : public Node, public LabelProtocol {
public:
    static LabelTTF* create();
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextAlignment hAlignment);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextAlignment hAlignment,
                            VerticalTextAlignment vAlignment);
    bool init() override;
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions, TextAlignment hAlignment,
                        VerticalTextAlignment vAlignment);

    void setString(const std::string& text) override;
    const std::string& getString() const override { return text_; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextAlignment a);
    TextAlignment getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(VerticalTextAlignment a);
    VerticalTextAlignment getVerticalAlignment() const { return vAlign_; }

    // A copy of the text drawn first, moved by the offset (points), in the
    // colour; the content size does not change.
    void enableShadow(const Size& offset, const Color4B& color);
    void disableShadow() { shadow_ = false; }
    bool hasShadow() const { return shadow_; }

    // The laid-out text: glyph pen positions in node space.
    const TextRun& getTextRun() const { return run_; }
    std::size_t getLineCount() const { return lineCount_; }
    // Width of each laid-out line.
    const std::vector<float>& getLineWidths() const { return lineWidths_; }

    void draw(Renderer& renderer, const AffineTransform& world) override;

public:
    LabelTTF() = default;

protected:
    void layout();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextAlignment hAlign_ = TextAlignment::Center;
    VerticalTextAlignment vAlign_ = VerticalTextAlignment::Top;
    TextRun run_;
    std::size_t lineCount_ = 0;
    std::vector<float> lineWidths_;
    bool overflows_ = false;  // more text than the box holds: drawn clipped to it
    bool shadow_ = false;
    Size shadowOffset_;
    Color4B shadowColor_{0, 0, 0, 255};
};

// An AngelCode text .fnt file: line height, glyph rects, kerning. Values are
// in the font texture's pixels.
class BMFontConfiguration : public Ref {
public:
    struct Glyph {
        Rect rect;  // in the page texture, pixels, y down
        float xOffset = 0, yOffset = 0, xAdvance = 0;
    };
    // None (logged) when the file is missing or holds no glyphs.
    static BMFontConfiguration* create(const std::string& fntFile);
    ~BMFontConfiguration() override;

    float getLineHeight() const { return lineHeight_; }
    float getBase() const { return base_; }
    const std::string& getTextureFile() const { return textureFile_; }
    const Glyph* glyph(std::uint32_t id) const;
    int kerning(std::uint32_t first, std::uint32_t second) const;
    std::size_t glyphCount() const { return glyphs_.size(); }

private:
    BMFontConfiguration() = default;
    bool parse(const std::string& text, const std::string& fntPath);
    float lineHeight_ = 0, base_ = 0;
    std::string textureFile_;
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    std::unordered_map<std::uint64_t, int> kernings_;
};

// A label drawn from a bitmap font, one image per glyph. Anchor (0.5, 0.5).
class LabelBMFont : public Node, public LabelProtocol {
public:
    static LabelBMFont* create();
    static LabelBMFont* create(const std::string& text, const std::string& fntFile);
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width,
                               TextAlignment alignment);
    ~LabelBMFont() override;
    bool init() override;
    bool initWithString(const std::string& text, const std::string& fntFile, float width,
                        TextAlignment alignment);

    void setString(const std::string& text) override;
    const std::string& getString() const override { return text_; }
    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }
    void setAlignment(TextAlignment a);
    void setWidth(float width);
    BMFontConfiguration* getConfiguration() const { return config_; }

    struct PlacedImage {
        Rect source;  // texture pixels
        Rect dest;    // node space, points
    };
    const std::vector<PlacedImage>& getPlacedGlyphs() const { return placed_; }

    void draw(Renderer& renderer, const AffineTransform& world) override;

    // Parsed configurations are shared per file.
    static void purgeCachedData();

public:
    LabelBMFont() = default;

protected:
    void layout();
    std::string text_;
    std::string fntFile_;
    float width_ = 0;
    TextAlignment alignment_ = TextAlignment::Left;
    BMFontConfiguration* config_ = nullptr;
    Texture2D* texture_ = nullptr;
    std::vector<PlacedImage> placed_;
};

}  // namespace stage
