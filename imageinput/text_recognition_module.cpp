#include "imageinput/text_recognition_module.h"

#include "imageinput/codec_modules.h"

#include <cstdlib>
#include <mutex>

namespace zembrask::image {
namespace {

constexpr const char* kModuleFile = "ocr-tesseract.so";

bool SameBuild(const TTextRecognitionModule& m) {
    // A default-built table carries this build's own sizeof values to compare against.
    const TTextRecognitionModule ours;
    return m.moduleSize == ours.moduleSize && m.pageSize == ours.pageSize &&
           m.textSize == ours.textSize;
}

const TTextRecognitionModule* Load(std::string& why) {
    // Read by the OpenMP runtime when the module brings it in.
    setenv("OMP_THREAD_LIMIT", "1", 0);
    const auto file = CodecModuleFolder() / kModuleFile;
    using TEntry = const TTextRecognitionModule* (*)();
    auto entry = reinterpret_cast<TEntry>(
        OpenModuleEntry(file, ZEMBRASK_TEXT_RECOGNITION_SYMBOL, "text recognition module", why));
    if (!entry)
        return nullptr;
    const TTextRecognitionModule* module = entry();
    if (!module || !SameBuild(*module)) {
        // A null table or one whose sizes differ from this build's is refused.
        why = "the text recognition module " + file.string() + " does not belong to this program";
        return nullptr;
    }
    return module;
}

} // namespace

const TTextRecognitionModule* TextRecognitionModule(std::string& why) {
    static std::once_flag once;
    static const TTextRecognitionModule* module = nullptr;
    static std::string loadWhy;
    // Load runs once per process; later and concurrent callers get the same pointer, or the same
    // stored reason through loadWhy.
    std::call_once(once, [] { module = Load(loadWhy); });
    if (!module)
        why = loadWhy;
    return module;
}

std::vector<std::string> InstalledRecognitionLanguages() {
    std::string why;
    const TTextRecognitionModule* module = TextRecognitionModule(why);
    // When the module cannot be loaded, its reason is dropped and the list is empty.
    return module ? module->languages() : std::vector<std::string>{};
}

} // namespace zembrask::image
