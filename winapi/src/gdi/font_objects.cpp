// Font objects: LOGFONTA requests turned into engine fonts (shared between
// objects asking the same), the stock GUI font, and GetObjectA for fonts.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "gdi/font_records.h"
#include "gdi/text_internal.h"

namespace winapi {
namespace gdi {
namespace {

// The face every font falls back to, and the stock fonts' face and size.
constexpr const char* kDefaultFace = "DejaVu Sans";
constexpr LONG kDefaultGuiHeight = -11;
// Engine fonts no font object uses any more, kept so that making and deleting the
// same font again and again does not reopen it each time.
constexpr std::size_t kUnusedEngineFontLimit = 16;
// Em height used to learn a face's cell-to-em ratio when the request gives a cell height.
constexpr int kProbeEmHeight = 1000;

bool same_spec(const fontengine::FontSpec& a, const fontengine::FontSpec& b) {
    return std::tie(a.face, a.height, a.width, a.weight, a.italic, a.underline, a.strikeOut,
                    a.antialias) == std::tie(b.face, b.height, b.width, b.weight, b.italic,
                                             b.underline, b.strikeOut, b.antialias);
}

struct CachedEngineFont {
    fontengine::FontSpec spec;
    std::shared_ptr<fontengine::Font> font;  // nullptr: this spec cannot be opened
    std::uint64_t lastUse = 0;
};

class EngineFontCache {
  public:
    std::shared_ptr<fontengine::Font> get(const fontengine::FontSpec& spec) {
        ++clock_;
        for (CachedEngineFont& entry : entries_) {
            if (same_spec(entry.spec, spec)) {
                entry.lastUse = clock_;
                return entry.font;
            }
        }
        std::shared_ptr<fontengine::Font> font = fontengine::Font::open(spec, nullptr);
        dropUnused();
        entries_.push_back(CachedEngineFont{spec, font, clock_});
        return font;
    }

  private:
    // Forgets the least recently used entries nobody else holds, beyond the limit.
    void dropUnused() {
        for (;;) {
            std::size_t unused = 0;
            auto oldest = entries_.end();
            for (auto it = entries_.begin(); it != entries_.end(); ++it) {
                if (it->font.use_count() > 1) {
                    continue;
                }
                ++unused;
                if (oldest == entries_.end() || it->lastUse < oldest->lastUse) {
                    oldest = it;
                }
            }
            if (unused < kUnusedEngineFontLimit) {
                return;
            }
            entries_.erase(oldest);
        }
    }

    std::vector<CachedEngineFont> entries_;
    std::uint64_t clock_ = 0;
};

EngineFontCache& engine_cache() {
    static EngineFontCache cache;
    return cache;
}

std::string face_of(const LOGFONTA& request) {
    const char* name = request.lfFaceName;
    std::size_t length = 0;
    while (length < LF_FACESIZE && name[length] != '\0') {
        ++length;
    }
    return std::string(name, length);
}

int clamp_to_int(long long value) {
    return static_cast<int>(std::clamp<long long>(value, -(1LL << 30), 1LL << 30));
}

fontengine::FontSpec spec_of(const LOGFONTA& request) {
    fontengine::FontSpec spec;
    spec.face = face_of(request);
    if (spec.face.empty()) {
        spec.face = kDefaultFace;
    }
    spec.height = request.lfHeight;
    // The platform reads the width's magnitude.
    spec.width = clamp_to_int(std::llabs(static_cast<long long>(request.lfWidth)));
    spec.weight = request.lfWeight <= FW_DONTCARE ? FW_NORMAL : request.lfWeight;
    spec.italic = request.lfItalic != 0;
    spec.underline = request.lfUnderline != 0;
    spec.strikeOut = request.lfStrikeOut != 0;
    spec.antialias = request.lfQuality != NONANTIALIASED_QUALITY;
    return spec;
}

// The em height behind a cell height: the face's own ratio, learnt from a large em.
int em_height_of(const fontengine::FontSpec& spec, const fontengine::Font& font) {
    if (spec.height < 0) {
        return static_cast<int>(std::clamp<long long>(-static_cast<long long>(spec.height), 1,
                                                      std::max(1, font.cellHeight())));
    }
    fontengine::FontSpec probeSpec = spec;
    probeSpec.height = -kProbeEmHeight;
    probeSpec.width = 0;
    probeSpec.underline = false;
    probeSpec.strikeOut = false;
    const std::shared_ptr<fontengine::Font> probe = engine_cache().get(probeSpec);
    if (!probe || probe->cellHeight() <= 0) {
        return font.cellHeight();
    }
    const long long em =
        (static_cast<long long>(font.cellHeight()) * kProbeEmHeight + probe->cellHeight() / 2) /
        probe->cellHeight();
    return static_cast<int>(std::clamp<long long>(em, 1, font.cellHeight()));
}

// Opens the request's face, or the default face when it cannot be opened at all.
std::shared_ptr<FontRecord> make_record(const LOGFONTA& request) {
    auto record = std::make_shared<FontRecord>();
    record->request = request;
    record->spec = spec_of(request);
    record->engine = engine_cache().get(record->spec);
    if (!record->engine && record->spec.face != kDefaultFace) {
        record->spec.face = kDefaultFace;
        record->engine = engine_cache().get(record->spec);
    }
    if (record->engine) {
        record->emHeight = em_height_of(record->spec, *record->engine);
    }
    return record;
}

LOGFONTA default_gui_logfont() {
    LOGFONTA request{};
    request.lfHeight = kDefaultGuiHeight;
    request.lfWeight = FW_NORMAL;
    request.lfCharSet = DEFAULT_CHARSET;
    request.lfQuality = DEFAULT_QUALITY;
    request.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    copy_face(kDefaultFace, &request);
    return request;
}

}  // namespace

void copy_face(const char* face, LOGFONTA* request) {
    std::size_t length = 0;
    while (length + 1 < LF_FACESIZE && face[length] != '\0') {
        request->lfFaceName[length] = face[length];
        ++length;
    }
    request->lfFaceName[length] = '\0';
}

std::shared_ptr<fontengine::Font> engine_font(const fontengine::FontSpec& spec) {
    return engine_cache().get(spec);
}

const FontRecord& default_font_record() {
    static const std::shared_ptr<FontRecord> record = make_record(default_gui_logfont());
    return *record;
}

const FontRecord& font_record(const GdiObject& font) {
    return font.font ? *font.font : default_font_record();
}

int describe_font(const GdiObject& font, int size, void* buffer) {
    constexpr int kSize = static_cast<int>(sizeof(LOGFONTA));
    if (buffer == nullptr) {
        return kSize;
    }
    if (size <= 0) {
        return 0;
    }
    // As on the platform, a short buffer gets the leading part of the record.
    const int copied = std::min(size, kSize);
    std::memcpy(buffer, &font_record(font).request, static_cast<std::size_t>(copied));
    return copied;
}

}  // namespace gdi

HFONT default_gui_font() {
    return static_cast<HFONT>(gdi::stock_object(DEFAULT_GUI_FONT));
}

fontengine::Font* font_engine_of(HFONT font) {
    if (font == nullptr) {
        return gdi::default_font_record().engine.get();
    }
    const gdi::GdiObject* object = gdi::find_object(font);
    if (object == nullptr || object->kind != gdi::ObjectKind::Font) {
        return nullptr;
    }
    return gdi::font_record(*object).engine.get();
}

}  // namespace winapi

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf) {
    if (lplf == nullptr) {
        return nullptr;
    }
    auto object = std::make_unique<winapi::gdi::GdiObject>();
    object->kind = winapi::gdi::ObjectKind::Font;
    object->font = winapi::gdi::make_record(*lplf);
    return static_cast<HFONT>(winapi::gdi::insert_object(std::move(object)));
}

HFONT WINAPI CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                         DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                         DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                         DWORD iPitchAndFamily, LPCSTR pszFaceName) {
    LOGFONTA request{};
    request.lfHeight = cHeight;
    request.lfWidth = cWidth;
    request.lfEscapement = cEscapement;
    request.lfOrientation = cOrientation;
    request.lfWeight = cWeight;
    // The platform keeps the low byte of each of these.
    request.lfItalic = static_cast<BYTE>(bItalic & 0xFF);
    request.lfUnderline = static_cast<BYTE>(bUnderline & 0xFF);
    request.lfStrikeOut = static_cast<BYTE>(bStrikeOut & 0xFF);
    request.lfCharSet = static_cast<BYTE>(iCharSet & 0xFF);
    request.lfOutPrecision = static_cast<BYTE>(iOutPrecision & 0xFF);
    request.lfClipPrecision = static_cast<BYTE>(iClipPrecision & 0xFF);
    request.lfQuality = static_cast<BYTE>(iQuality & 0xFF);
    request.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily & 0xFF);
    if (pszFaceName != nullptr) {
        winapi::gdi::copy_face(pszFaceName, &request);
    }
    return CreateFontIndirectA(&request);
}
