/*
 * Turns characters into glyph bitmaps with FreeType, packs them into atlas textures and caches the
 * results by character and size. Bitmap and OutlineBitmap look in their caches first; on a miss,
 * Render picks a face through FaceFor and draws the glyph, and Upload finds it room through Place
 * and copies it to the texture. Fallback faces are asked in the order they were added, after the
 * main one. The pixel size is state of the shared face, so it has to be set before each glyph
 * load. Without a usable face, glyphs come out blank and advances are estimates.
 */
#include "uikit/internal/font.h"

#include <fcntl.h>
#include <ft2build.h>
#include <sys/stat.h>
#include <unistd.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace ui::detail {
namespace {
// Advances are measured at this pixel size and divided by it, which makes them fractions of the
// text size.
constexpr int kRefSize = 64;
FT_Face Face(void* f) {
    return static_cast<FT_Face>(f);
}
}  // namespace

namespace {

// FreeType maps a font file it opens by name, and every page it touches (with the kernel's
// read-around, most of a CJK font) then counts as the game's memory. Read through a stream,
// only the tables and glyphs asked for are read, into FreeType's own small buffers.
unsigned long ReadFont(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                       unsigned long count) {
    if (count == 0) return offset <= stream->size ? 0 : 1;  // a seek: 0 when it is in range
    int fd = static_cast<int>(stream->descriptor.value);
    unsigned long done = 0;
    while (done < count) {
        // A read may deliver less than asked, so the loop continues from where it stopped. At the
        // end of the file or on an error the short count is returned, which tells FreeType that
        // the read fell short.
        ssize_t n = pread(fd, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (n <= 0) break;
        done += static_cast<unsigned long>(n);
    }
    return done;
}

// Frees both things OpenFace handed over, the descriptor and the stream record, so nobody else may
// close or delete them.
void CloseFont(FT_Stream stream) {
    close(static_cast<int>(stream->descriptor.value));
    delete stream;
}

// Opens face 0 of the file at `path` through a read stream; FreeType closes the stream with
// the face (or when the open fails).
FT_Error OpenFace(FT_Library lib, const std::string& path, FT_Face* face) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FT_Err_Cannot_Open_Resource;
    struct stat st {};
    // The stream does not own the descriptor yet, so this path closes it by hand.
    if (fstat(fd, &st) != 0 || st.st_size <= 0) {
        close(fd);
        return FT_Err_Cannot_Open_Resource;
    }
    auto* stream = new FT_StreamRec{};
    stream->size = static_cast<unsigned long>(st.st_size);
    stream->descriptor.value = fd;
    stream->read = ReadFont;
    stream->close = CloseFont;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    return FT_Open_Face(lib, &args, 0, face);
}

// Tries the first characters of the face's own character map (past the blank ones).
bool DrawsItsOwnGlyphs(FT_Face face) {
    // Needs a pixel size set on the face, because it renders. Only characters past the blank
    // ranges count towards the 32 tries; an index of 0 means the map has no more entries.
    FT_UInt index = 0;
    FT_ULong code = FT_Get_First_Char(face, &index);
    int tried = 0;
    for (; index != 0 && tried < 32; code = FT_Get_Next_Char(face, code, &index)) {
        if (code <= 0x20 || (code >= 0x7f && code <= 0xa0)) continue;
        ++tried;
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) == 0 && face->glyph->bitmap.width > 0 &&
            face->glyph->bitmap.rows > 0)
            return true;
    }
    return false;
}

}  // namespace

// Each failure leaves a Font that can still be called. Once library_ is set, a later AddFallback
// can supply the missing main face.
Font::Font(const std::string& path, eng::RenderDevice* device) : device_(device) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        eng::Log::Error("Font", "FreeType did not start; text will not be drawn");
        return;
    }
    library_ = lib;
    if (path.empty()) {
        eng::Log::Error("Font", "no font file found; text will not be drawn");
        return;
    }
    // FreeType would wait forever on a FIFO.
    if (std::string why = eng::NotARegularFile(path); !why.empty()) {
        eng::Log::Error("Font", why + "; text will not be drawn");
        return;
    }
    FT_Face face = nullptr;
    if (OpenFace(lib, path, &face) != 0) {
        eng::Log::Error("Font", eng::Str("cannot open font ", path, "; text will not be drawn"));
        return;
    }
    face_ = face;
    paths_.push_back(path);
    FT_Set_Pixel_Sizes(face, 0, kRefSize);
    // A damaged file can open and still draw nothing: then every text is blank, and the log
    // should say why.
    if (!DrawsItsOwnGlyphs(face))
        eng::Log::Error("Font", eng::Str("font ", path,
                                         " draws none of the characters it lists (a damaged "
                                         "file?); text will not be drawn"));
    // Metrics are kept as fractions of the em: 1000 units with an ascender of 880 and a height of
    // 900 give 0.88 and 0.9, and since 0.9 is below 1 the line height becomes 1.2. A face
    // reporting no em size keeps the defaults.
    float em = static_cast<float>(face->units_per_EM);
    if (em > 0) {
        ascender_ = static_cast<float>(face->ascender) / em;
        lineHeight_ = static_cast<float>(face->height) / em;
        if (lineHeight_ < 1.0f) lineHeight_ = 1.2f;
    }
}

Font::~Font() {
    if (device_)
        for (auto& p : pages_) device_->DestroyTexture(p.texture);
    // Faces go before the library, since FT_Done_FreeType also frees the faces still open in it.
    for (void* f : fallbacks_) FT_Done_Face(Face(f));
    if (face_) FT_Done_Face(Face(face_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// Refuses a path that is already loaded. The new face becomes the main one when there is none,
// otherwise the last fallback.
bool Font::AddFallback(const std::string& path) {
    if (!library_ || std::find(paths_.begin(), paths_.end(), path) != paths_.end()) return false;
    if (std::string why = eng::NotARegularFile(path); !why.empty()) {
        eng::Log::Error("Font", why);
        return false;
    }
    FT_Face face = nullptr;
    if (OpenFace(static_cast<FT_Library>(library_), path, &face) != 0) {
        eng::Log::Error("Font", eng::Str("cannot open font ", path));
        return false;
    }
    paths_.push_back(path);
    if (!face_)
        face_ = face;
    else
        fallbacks_.push_back(face);
    ++generation_;
    // What was measured or drawn as missing may be there now.
    advances_.clear();
    // Valid entries stay, as their texels are already in the atlas. Blank ones are erased so that
    // the next request renders them again; references to those entries end here.
    for (auto it = bitmaps_.begin(); it != bitmaps_.end();)
        it = it->second.valid ? std::next(it) : bitmaps_.erase(it);
    for (auto it = outlines_.begin(); it != outlines_.end();)
        it = it->second.valid ? std::next(it) : outlines_.erase(it);
    missed_ = false;
    return true;
}

// Unlike FaceFor, this leaves missed_ alone, so asking about a character does not count it as
// missing.
bool Font::Has(uint32_t cp) const {
    if (face_ && FT_Get_Char_Index(Face(face_), cp)) return true;
    for (void* f : fallbacks_)
        if (FT_Get_Char_Index(Face(f), cp)) return true;
    return false;
}

void* Font::FaceFor(uint32_t cp, unsigned* index) {
    *index = 0;
    if (face_) {
        *index = FT_Get_Char_Index(Face(face_), cp);
        if (*index) return face_;
    }
    for (void* f : fallbacks_) {
        *index = FT_Get_Char_Index(Face(f), cp);
        if (*index) return f;
    }
    // With no match the main face (or null) is returned with index 0, so callers must test the
    // index before loading. Spaces and control characters are not counted as missing.
    if (cp > ' ') missed_ = true;
    return face_;
}

float Font::Advance(uint32_t cp) {
    if (auto it = advances_.find(cp); it != advances_.end()) return it->second;
    // Estimates for when no glyph loads. A face that has a glyph for the tab overrides the 2.0
    // with its own advance.
    float adv = cp == '\t' ? 2.0f : 0.5f;
    if (face_) {
        FT_UInt index = 0;
        FT_Face face = Face(FaceFor(cp, &index));
        FT_Set_Pixel_Sizes(face, 0, kRefSize);
        // FreeType gives the advance in 64ths of a pixel: 2048 is 32 pixels, which at the
        // reference size of 64 is 0.5.
        if (index && FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0)
            adv = static_cast<float>(face->glyph->advance.x) / 64.0f / kRefSize;
        else if (cp >= 0x2E80)
            adv = 1.0f;  // missing wide character: keep its room
    }
    advances_[cp] = adv;
    return adv;
}

// Rounds to steps that widen with size, so nearby sizes share one bitmap: 29 gives 28, 30 gives
// 32, 70 gives 72, 150 gives 144. Anything larger stops at 160, so the glyph's pixelSize can
// differ from the size asked for.
int Font::Bucket(float px) {
    int p = static_cast<int>(std::lround(px));
    if (p < 6) return 6;
    if (p <= 24) return p;
    if (p <= 64) return (p + 2) / 4 * 4;
    if (p <= 128) return (p + 4) / 8 * 8;
    return std::min(160, (p + 8) / 16 * 16);
}

// Fills the last page in rows, left to right. When the glyph does not fit there, a new page is
// added and the second attempt succeeds, as oversized glyphs were refused at the start. Earlier
// pages are not searched again.
bool Font::Place(int w, int h, Page** page, int* x, int* y) {
    if (w > kPageSize || h > kPageSize) return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!pages_.empty()) {
            Page& p = pages_.back();
            if (p.shelfX + w > kPageSize) {
                p.shelfY += p.shelfH + 1;
                p.shelfX = 0;
                p.shelfH = 0;
            }
            if (p.shelfY + h <= kPageSize) {
                *page = &p;
                *x = p.shelfX;
                *y = p.shelfY;
                // The one-texel gap here and between rows keeps bilinear sampling from picking up
                // a neighbour.
                p.shelfX += w + 1;
                p.shelfH = std::max(p.shelfH, h);
                return true;
            }
        }
        Page np;
        np.texture =
            device_ ? device_->CreateTexture(kPageSize, kPageSize, eng::TextureFormat::Alpha8) : 0;
        pages_.push_back(np);
        eng::Log::Info("Font", eng::Str("glyph atlas page ", pages_.size(), " made, ",
                                        bitmaps_.size(), " glyphs kept"));
    }
    return false;
}

// Returns false, leaving g untouched, when there is nothing to draw: blanks, a missing glyph, a
// failed load or an empty bitmap. It does not set valid; Upload does that.
bool Font::Render(uint32_t cp, int size, std::vector<uint8_t>* pixels, GlyphBitmap* g) {
    if (cp == ' ' || cp == '\t' || cp == '\n') return false;
    if (!face_) {
        missed_ = true;
        return false;
    }
    FT_UInt index = 0;
    FT_Face face = Face(FaceFor(cp, &index));
    if (!index) return false;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return false;
    FT_Bitmap& bm = face->glyph->bitmap;
    int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    if (w == 0 || h == 0) return false;
    pixels->assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    // Copied row by row because FreeType's rows may be padded beyond the width, while pixels is
    // packed tight.
    for (int r = 0; r < h; ++r)
        std::copy_n(bm.buffer + static_cast<long>(r) * bm.pitch, w,
                    pixels->begin() + static_cast<long>(r) * w);
    g->width = w;
    g->height = h;
    g->left = face->glyph->bitmap_left;
    g->top = face->glyph->bitmap_top;
    return true;
}

bool Font::Upload(const std::vector<uint8_t>& pixels, GlyphBitmap* g) {
    Page* page = nullptr;
    int x = 0, y = 0;
    if (!Place(g->width, g->height, &page, &x, &y)) return false;
    if (device_) device_->UpdateTexture(page->texture, x, y, g->width, g->height, pixels.data());
    // Set only once the glyph has its place in a page, so an entry that found no room stays
    // invalid.
    g->valid = true;
    g->texture = page->texture;
    float inv = 1.0f / kPageSize;
    g->u0 = static_cast<float>(x) * inv;
    g->v0 = static_cast<float>(y) * inv;
    g->u1 = static_cast<float>(x + g->width) * inv;
    g->v1 = static_cast<float>(y + g->height) * inv;
    return true;
}

const GlyphBitmap& Font::Bitmap(uint32_t cp, float pixelSize) {
    int size = Bucket(pixelSize);
    uint64_t key = (static_cast<uint64_t>(cp) << 16) | static_cast<uint64_t>(size);
    if (auto it = bitmaps_.find(key); it != bitmaps_.end()) return it->second;
    // The entry is made before rendering, so a failure is cached too and not retried on every
    // call; AddFallback clears it.
    GlyphBitmap& g = bitmaps_[key];
    g.pixelSize = size;
    std::vector<uint8_t> pixels;
    if (Render(cp, size, &pixels, &g)) Upload(pixels, &g);
    return g;
}

namespace {

// The glyph as the screen samples it: bilinear between texel centres, nothing outside its
// quad (the 0..w, 0..h box) nor past its texels.
float Sample(const std::vector<uint8_t>& px, int w, int h, float x, float y) {
    if (x < 0 || y < 0 || x > static_cast<float>(w) || y > static_cast<float>(h)) return 0;
    // Texel centres lie at halves: x 0.5 reads texel 0 alone, x 1.0 mixes texels 0 and 1 equally,
    // and x 0 mixes texel 0 with the emptiness outside, so edges fade.
    float sx = x - 0.5f, sy = y - 0.5f;
    int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
    float fx = sx - static_cast<float>(x0), fy = sy - static_cast<float>(y0);
    auto at = [&](int i, int j) {
        if (i < 0 || j < 0 || i >= w || j >= h) return 0.0f;
        return static_cast<float>(
            px[static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)]);
    };
    float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return (top + (bottom - top) * fy) / 255.0f;
}

}  // namespace

const GlyphBitmap& Font::OutlineBitmap(uint32_t cp, float pixelSize, float offset) {
    static const GlyphBitmap kNone;
    // The offset is rounded to whole steps so that near-equal outlines share a cache entry. One
    // that rounds to nothing, or reaches too far, gets the shared blank glyph.
    int steps = static_cast<int>(std::lround(offset * kOutlineSteps));
    if (steps <= 0 || steps > kMaxOutline * kOutlineSteps) return kNone;
    int size = Bucket(pixelSize);
    uint64_t key = (static_cast<uint64_t>(cp) << 32) | (static_cast<uint64_t>(size) << 16) |
                   static_cast<uint64_t>(steps);
    if (auto it = outlines_.find(key); it != outlines_.end()) return it->second;
    GlyphBitmap& g = outlines_[key];
    g.pixelSize = size;
    std::vector<uint8_t> glyph;
    GlyphBitmap src;
    if (!Render(cp, size, &glyph, &src)) return g;
    float o = static_cast<float>(steps) / kOutlineSteps;
    // For an offset of 1.5 the pad is 3, so a glyph 10 wide becomes 16. Left moves out by 3 and
    // top goes up by 3, which keeps the outline centred on its glyph.
    int pad = static_cast<int>(std::ceil(o)) + 1;  // the reach, and an empty texel round it
    g.width = src.width + 2 * pad;
    g.height = src.height + 2 * pad;
    g.left = src.left - pad;
    g.top = src.top + pad;
    std::vector<uint8_t> pixels(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
    for (int j = 0; j < g.height; ++j) {
        for (int i = 0; i < g.width; ++i) {
            // Texel centre in the glyph's own texels.
            float x = static_cast<float>(i - pad) + 0.5f, y = static_cast<float>(j - pad) + 0.5f;
            // The share of the texel left uncovered by the copies of the glyph shifted along each
            // direction. Two copies covering half each leave 0.25, so coverage is 0.75 and the
            // stored value 191; overlaps never exceed full coverage.
            float clear = 1;
            for (const auto& d : kOutlineDirs)
                clear *= 1 - Sample(glyph, src.width, src.height, x - d[0] * o, y - d[1] * o);
            pixels[static_cast<size_t>(j) * static_cast<size_t>(g.width) + static_cast<size_t>(i)] =
                static_cast<uint8_t>(std::lround((1 - clear) * 255.0f));
        }
    }
    // If this finds no room, the sizes are filled in but valid stays false, so valid is what tells
    // whether there is something to draw.
    Upload(pixels, &g);
    return g;
}

}  // namespace ui::detail
