#pragma once
// Searchable text: every image a conversion reads is recognised as it is read (so reading
// ahead recognises several at once, one recogniser per reading thread), from its own pixels
// at about 300 pixels per inch of its printed size, in grey.

#include "conversion/conversion_ports.h"
#include "conversion/settings.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zembrask::conversion {

// Why recognition in these languages cannot run: a language whose data is not installed
// (naming it and its Debian package), or the module that cannot be loaded; empty when it can.
std::string CheckRecognitionLanguages(const std::string& languages);

// The codes of the installed languages ("eng", "deu").
std::vector<std::string> InstalledLanguages();
// The installed languages as "code (name)" lines, for listings; empty when none are.
std::vector<std::string> InstalledLanguageDescriptions();
// The English name of a Tesseract language code ("deu" -> "German"); the code when unknown.
std::string LanguageName(const std::string& code);

// The pixel size an image needs for recognition in the layout of the settings.
TNeededSize RecognitionSizeFor(const TConversionSettings& settings);

// Reads through another reader and recognises the text of each image it reads. A failure
// to recognise is a failure to read that image (TConversionError naming the reason), or
// with keepUnrecognised a warning, the image placed without text.
class TRecognisingReader : public TImageReaderPort {
public:
    TRecognisingReader(TImageReaderPort& inner, const TConversionSettings& settings,
                       bool keepUnrecognised);
    ~TRecognisingReader() override;

    TImageFileInfo Inspect(const std::filesystem::path& file) override;
    TDecodedImage Load(const std::filesystem::path& file, int index, bool autoRotate,
                       const TNeededSize& needed) override;
    void SetCancelQuery(std::function<bool()> cancelled) override;
    std::optional<TDecodedImage> LoadAsIs(const std::filesystem::path& file,
                                          bool autoRotate) override;
    std::optional<TDecodedImage> LoadCcittAsIs(const std::filesystem::path& file,
                                               bool autoRotate) override;

    // The recognisers kept for reuse, shared with the recognitions under way, which a
    // cancelled conversion leaves to end by themselves.
    struct TPool;

private:
    // Recognises d's pixels, or (when d holds none) those of `pixels`, which replaces d when
    // the page had to be turned.
    void Recognise(TDecodedImage& d, const std::function<TDecodedImage()>& pixels);
    // Recognition takes long enough that every step asks first.
    void ThrowIfCancelled() const;

    TImageReaderPort& inner_;
    TRecognitionSettings settings_;
    TNeededSize size_;    // about 300 pixels per inch of the printed size
    TNeededSize reading_; // what images are read at for it
    bool keepUnrecognised_;
    std::function<bool()> cancelled_;
    std::shared_ptr<TPool> pool_;
};

} // namespace zembrask::conversion
