#include "platform/print/face_cache.h"

#include <map>
#include <mutex>

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace print {
namespace {

// One FreeType library of this layer's own; gdi's is guarded by gdi's lock, and pages are drawn
// on the interface thread only, so this one needs only the cache's lock.
struct Cache {
    std::mutex mutex;
    FT_Library library = nullptr;
    std::map<FaceKey, cairo_font_face_t*> faces;
    Cache() { FT_Init_FreeType(&library); }
};

// Lives for the process, like the faces cairo keeps in its own caches.
Cache& TheCache() {
    static Cache* cache = new Cache();
    return *cache;
}

const cairo_user_data_key_t kFreeTypeFaceKey{};

void ReleaseFreeTypeFace(void* face) {
    FT_Done_Face(static_cast<FT_Face>(face));
}

FT_Face OpenFace(Cache& cache, const std::string& path, int32_t index) {
    FT_Face face = nullptr;
    if (!cache.library || path.empty() || FT_New_Face(cache.library, path.c_str(), index, &face) != 0)
        return nullptr;
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    return face;
}

cairo_font_face_t* FaceLocked(Cache& cache, const FaceKey& key) {
    if (auto found = cache.faces.find(key); found != cache.faces.end())
        return found->second;
    // Each key has a FreeType face of its own: cairo keeps one font face per FreeType face, and
    // the synthetic styles belong to the font face.
    FT_Face freeType = OpenFace(cache, key.path, key.index);
    cairo_font_face_t* face = nullptr;
    if (freeType) {
        face = cairo_ft_font_face_create_for_ft_face(freeType, 0);
        if (cairo_font_face_set_user_data(face, &kFreeTypeFaceKey, freeType, ReleaseFreeTypeFace) !=
            CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(face);
            FT_Done_Face(freeType);
            face = nullptr;
        } else {
            unsigned int synthesis = (key.syntheticBold ? CAIRO_FT_SYNTHESIZE_BOLD : 0) |
                                     (key.syntheticOblique ? CAIRO_FT_SYNTHESIZE_OBLIQUE : 0);
            if (synthesis)
                cairo_ft_font_face_set_synthesize(face, synthesis);
        }
    }
    // A file that cannot be opened is remembered too, so it is not tried for every run.
    cache.faces.emplace(key, face);
    return face;
}

} // namespace

cairo_font_face_t* CairoFaceOf(const FaceKey& key) {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    return FaceLocked(cache, key);
}

} // namespace print
