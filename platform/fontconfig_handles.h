#pragma once
// Owners of fontconfig's objects, and the pattern of a font request.

#include "platform/font_service.h"

#include <fontconfig/fontconfig.h>
#include <memory>

namespace zembrask::platform {

struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetFree {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct CharSetFree {
    void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
struct ObjectSetFree {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct ConfigFree {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;
using Config = std::unique_ptr<FcConfig, ConfigFree>;

// Family, weight and slant of the request, scalable faces only.
void AddRequest(FcPattern* pattern, const FontRequest& request);

} // namespace zembrask::platform
