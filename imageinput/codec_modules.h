#pragma once
// Finding and loading the codec modules (see codec_module.h): each is loaded once per process,
// when a file first needs it, from lib/zembrask/ beside the program's folder.

#include "imageinput/codec_module.h"

#include <filesystem>
#include <string>

namespace zembrask::image {

enum class TCodecModuleId { Heif, Jxl, Dicom, CameraRaw, Wmf, HdPhoto };

// The module, or null with why it cannot be had; the answer is the same for the whole run.
const TCodecModule* CodecModule(TCodecModuleId id, std::string& why);

// The module's reader of type, or null with why.
const TImageReader* ModuleReader(TCodecModuleId id, ImageFileType type, std::string& why);

// Loads every module now (fuzz targets: coverage from the start of the run).
void LoadCodecModules();

// lib/zembrask/ beside the program's folder, where the modules and the decoder helper live.
std::filesystem::path CodecModuleFolder();
// The module's file name in that folder ("codec-dicom.so").
const char* CodecModuleFileName(TCodecModuleId id);

// Loads a module file for the rest of the run and finds its entry symbol; null with why,
// which names the module as `what` ("codec module").
void* OpenModuleEntry(const std::filesystem::path& file, const char* symbol, const char* what,
                      std::string& why);

// Opens one module file; null with why when it is missing, unloadable or not one of ours.
const TCodecModule* OpenCodecModule(const std::filesystem::path& file, std::string& why);

} // namespace zembrask::image
