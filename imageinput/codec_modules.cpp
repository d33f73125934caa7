/*
 * Loads the codec module libraries on demand. Each TCodecModuleId indexes both kModuleFiles and a
 * matching TLoaded slot; CodecModule opens the file once under call_once and keeps the module
 * pointer or the failure reason, so a failed load is not retried and every later call gets the
 * same answer. OpenModuleEntry loads the library and finds the entry symbol, and OpenCodecModule
 * calls the entry and compares the reported sizes with this build's.
 */
#include "imageinput/codec_modules.h"

#include <array>
#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <system_error>

namespace zembrask::image {
namespace {

namespace fs = std::filesystem;

// The order must follow TCodecModuleId, since an id is cast straight to an index here.
constexpr std::array<const char*, 6> kModuleFiles = {
    "codec-heif.so", "codec-jxl.so", "codec-dicom.so",
    "codec-raw.so",  "codec-wmf.so", "codec-hdphoto.so",
};

struct TLoaded {
    std::once_flag once;
    const TCodecModule* module = nullptr;
    std::string why;
};

// Modules stay loaded for the rest of the run, like the libraries the program links.
std::array<TLoaded, kModuleFiles.size()>& Loaded() {
    static std::array<TLoaded, kModuleFiles.size()> loaded;
    return loaded;
}

struct TCloser {
    void operator()(void* handle) const { dlclose(handle); }
};

// A default-built TCodecModule holds this build's sizeof values, so a module built with other type
// layouts reports different sizes.
bool SameBuild(const TCodecModule& m) {
    const TCodecModule ours;
    return m.moduleSize == ours.moduleSize && m.readerSize == ours.readerSize &&
           m.paramsSize == ours.paramsSize && m.bitmapSize == ours.bitmapSize;
}

} // namespace

fs::path CodecModuleFolder() {
    std::error_code ec;
    // A program at prefix/bin/program gives prefix/lib/zembrask; when the link cannot be read the
    // result is an empty path.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path{} : exe.parent_path().parent_path() / "lib" / "zembrask";
}

const char* CodecModuleFileName(TCodecModuleId id) {
    return kModuleFiles[static_cast<std::size_t>(id)];
}

void* OpenModuleEntry(const fs::path& file, const char* symbol, const char* what,
                      std::string& why) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        why = std::string("the ") + what + " " + file.string() + " is missing";
        return nullptr;
    }
    // The unique_ptr closes the library on every early return; RTLD_NOW resolves all its symbols
    // now, so a missing one fails here rather than at a later call.
    std::unique_ptr<void, TCloser> handle(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!handle) {
        const char* error = dlerror();
        why = std::string("the ") + what + " " + file.string() +
              " cannot be loaded: " + (error ? error : "unknown error");
        return nullptr;
    }
    void* entry = dlsym(handle.get(), symbol);
    if (!entry) {
        why = std::string("the ") + what + " " + file.string() + " does not belong to this program";
        return nullptr;
    }
    // Released only after the symbol is found, so the library stays loaded for the rest of the
    // run.
    handle.release();
    return entry;
}

const TCodecModule* OpenCodecModule(const fs::path& file, std::string& why) {
    using TEntry = const TCodecModule* (*)();
    auto entry = reinterpret_cast<TEntry>(
        OpenModuleEntry(file, ZEMBRASK_CODEC_MODULE_SYMBOL, "codec module", why));
    if (!entry)
        return nullptr;
    const TCodecModule* module = entry();
    // A null module from the entry fails the same way as a size mismatch.
    if (!module || !SameBuild(*module)) {
        why = "the codec module " + file.string() + " does not belong to this program";
        return nullptr;
    }
    return module;
}

const TCodecModule* CodecModule(TCodecModuleId id, std::string& why) {
    const auto index = static_cast<std::size_t>(id);
    TLoaded& loaded = Loaded()[index];
    // Concurrent callers wait for the first to finish; loaded.why is written only inside this
    // call.
    std::call_once(loaded.once, [&] {
        loaded.module = OpenCodecModule(CodecModuleFolder() / kModuleFiles[index], loaded.why);
    });
    if (!loaded.module)
        why = loaded.why;
    return loaded.module;
}

const TImageReader* ModuleReader(TCodecModuleId id, ImageFileType type, std::string& why) {
    const TCodecModule* module = CodecModule(id, why);
    if (!module)
        return nullptr;
    // The first reader of the type wins; null entries are skipped.
    for (const TImageReader* reader : module->readers)
        if (reader && reader->FileType == type)
            return reader;
    why = "the codec module has no reader for this format";
    return nullptr;
}

void LoadCodecModules() {
    std::string why;
    // Reasons are discarded; each failure stays recorded in its slot.
    for (std::size_t i = 0; i < kModuleFiles.size(); ++i)
        CodecModule(static_cast<TCodecModuleId>(i), why);
}

} // namespace zembrask::image
