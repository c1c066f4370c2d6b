// The one UI font: FreeType glyphs rasterised on demand into Alpha8 atlas pages.
//
// Layout uses metrics taken at a reference size and scaled linearly, so a text measures the
// same at every zoom; drawing asks for bitmaps at a pixel size rounded to a few buckets, so
// scaling animations do not fill the atlas with near-identical copies.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_device.h"

namespace ui::detail {

struct GlyphBitmap {
    bool valid = false;  // false: nothing to draw (space, missing glyph, no font)
    eng::TextureId texture = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int width = 0, height = 0;  // pixels at `pixelSize`
    int left = 0, top = 0;      // bearing from the pen position (top is up from the baseline)
    int pixelSize = 0;
};

class Font {
public:
    // path empty or unreadable: a font without glyphs (text measures, draws nothing).
    Font(const std::string& path, eng::RenderDevice* device);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool loaded() const { return face_ != nullptr; }
    // Another font asked, in the order added, for every character the ones before lack (a
    // small shipped subset first, then the common characters, then the whole font). Glyphs
    // already found missing are looked up again; the same file twice is refused.
    bool AddFallback(const std::string& path);
    // True once a character was asked for that no face has.
    bool missedGlyphs() const { return missed_; }
    // Whether any face has a glyph for cp (nothing is cached or counted as missed).
    bool Has(uint32_t cp) const;
    // Changes whenever a fallback arrives: layouts made before may now have more glyphs.
    unsigned generation() const { return generation_; }
    // Metrics in units of the font size (multiply by the size in any unit).
    float Advance(uint32_t cp);
    float ascender() const { return ascender_; }
    float lineHeight() const { return lineHeight_; }
    // A bitmap for drawing at about `pixelSize` pixels.
    const GlyphBitmap& Bitmap(uint32_t cp, float pixelSize);
    // The outline of that glyph `offset` texels wide, as its eight copies drawn shifted (the
    // four sides and the four diagonals at 0.7) would blend: each texel 1 − ∏(1 − aᵢ). Drawn
    // with the glyph's pen position and scale; its box is the glyph's grown by the reach.
    // Not valid for offsets under 1/16 texel or over kMaxOutline texels.
    const GlyphBitmap& OutlineBitmap(uint32_t cp, float pixelSize, float offset);
    static constexpr int kMaxOutline = 8;
    // The eight copies' directions, shared by the baked outline and the drawn one so that
    // both make the same picture.
    static constexpr float kOutlineDirs[8][2] = {{1, 0},        {-1, 0},       {0, 1},
                                                 {0, -1},       {0.7f, 0.7f},  {-0.7f, 0.7f},
                                                 {0.7f, -0.7f}, {-0.7f, -0.7f}};
    static int Bucket(float pixelSize);
    size_t pageCount() const { return pages_.size(); }
    eng::TextureId pageTexture(size_t i) const { return pages_[i].texture; }

    // The system's font file for a family that has Chinese glyphs (fontconfig's choice); empty
    // when none, or where the system has no fonts to look up (a browser).
    static std::string FindFamily(const std::string& family);

private:
    struct Page {
        eng::TextureId texture = 0;
        int shelfX = 0, shelfY = 0, shelfH = 0;
    };
    bool Place(int w, int h, Page** page, int* x, int* y);
    // The glyph's coverage (w × h bytes) and box; false when it draws nothing.
    bool Render(uint32_t cp, int size, std::vector<uint8_t>* pixels, GlyphBitmap* g);
    // Into the atlas; sets the texture and texture coordinates.
    bool Upload(const std::vector<uint8_t>& pixels, GlyphBitmap* g);
    void* library_ = nullptr;       // FT_Library
    void* face_ = nullptr;          // FT_Face
    std::vector<void*> fallbacks_;  // FT_Face each
    std::vector<std::string> paths_;
    // The face holding cp and its glyph index (index 0: none has it).
    void* FaceFor(uint32_t cp, unsigned* index);
    bool missed_ = false;
    unsigned generation_ = 0;
    eng::RenderDevice* device_;
    float ascender_ = 0.8f, lineHeight_ = 1.25f;
    std::map<uint32_t, float> advances_;
    std::map<uint64_t, GlyphBitmap> bitmaps_;
    std::map<uint64_t, GlyphBitmap> outlines_;  // by glyph, size and offset in kOutlineSteps
    static constexpr int kOutlineSteps = 16;
    std::vector<Page> pages_;
    static constexpr int kPageSize = 1024;
};

}  // namespace ui::detail
