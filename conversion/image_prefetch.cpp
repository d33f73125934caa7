#include "conversion/image_prefetch.h"

#include <algorithm>
#include <utility>

namespace zembrask::conversion {

bool ReadsFrames(const TImageFileInfo& info, bool splitFrames) {
    if (!splitFrames)
        return false;
    if (info.kind == TMultiImageKind::mikGIF)
        return info.looping && info.frameCount >= 2;
    return (info.kind == TMultiImageKind::mikTIFF || info.kind == TMultiImageKind::mikDCX ||
            info.kind == TMultiImageKind::mikFrames) &&
           info.frameCount > 1;
}

TImagePrefetcher::TImagePrefetcher(const std::vector<std::filesystem::path>& images,
                                   TImageReaderPort& reader, bool splitFrames, bool autoRotate,
                                   TNeededSize needed, int window, bool jpegsAsIs)
    : images_(images), reader_(reader), splitFrames_(splitFrames), autoRotate_(autoRotate),
      needed_(std::move(needed)), window_(window < 1 ? 1 : window), jpegsAsIs_(jpegsAsIs) {}

TDecodedImage LoadFirstImage(TImageReaderPort& reader, const std::filesystem::path& file,
                             bool autoRotate, const TNeededSize& needed, bool jpegsAsIs) {
    if (jpegsAsIs) {
        if (auto asIs = reader.LoadAsIs(file, autoRotate))
            return std::move(*asIs);
    }
    return reader.Load(file, -1, autoRotate, needed);
}

TImagePrefetcher::~TImagePrefetcher() {
    for (auto& [row, f] : inflight_)
        if (f.valid())
            f.wait();
}

TRowImage TImagePrefetcher::Read(int row) const {
    const std::filesystem::path& file = images_[std::size_t(row)];
    TRowImage r;
    r.info = reader_.Inspect(file);
    r.split = ReadsFrames(r.info, splitFrames_);
    if (!r.split)
        r.image = LoadFirstImage(reader_, file, autoRotate_, needed_, jpegsAsIs_);
    return r;
}

TRowImage TImagePrefetcher::Take(int row) {
    inflight_.erase(inflight_.begin(), inflight_.lower_bound(row));
    // `window` reads at once, this row's among them; the page work on the rows taken runs
    // beside them, so more reads would only hold more memory.
    const int end = std::min<int>(row + window_, int(images_.size()));
    for (int r = row; r < end; ++r)
        if (!inflight_.count(r))
            inflight_[r] = std::async(std::launch::async, [this, r] { return Read(r); });
    auto it = inflight_.find(row);
    if (it == inflight_.end())
        return Read(row); // outside the list: let the reader say why
    std::future<TRowImage> f = std::move(it->second);
    inflight_.erase(it);
    return f.get();
}

} // namespace zembrask::conversion
