#pragma once
// Loading the text recognition module (text_recognition.h) once per process, when a
// conversion first asks for recognised text.

#include "imageinput/text_recognition.h"

#include <memory>
#include <string>
#include <vector>

namespace zembrask::image {

// The module, or null with why it cannot be had; the answer is the same for the whole run.
// OpenMP inside Tesseract is kept to one thread (OMP_THREAD_LIMIT, unless the environment
// sets it): the conversion runs one recogniser per worker, and spinning OpenMP threads on
// top of those cost several times the work.
const TTextRecognitionModule* TextRecognitionModule(std::string& why);

// The installed languages; empty when the module cannot be loaded.
std::vector<std::string> InstalledRecognitionLanguages();

struct TRecogniserCloser {
    const TTextRecognitionModule* module = nullptr;
    void operator()(TRecogniser* r) const {
        if (module && r)
            module->close(r);
    }
};
using TRecogniserPtr = std::unique_ptr<TRecogniser, TRecogniserCloser>;

} // namespace zembrask::image
