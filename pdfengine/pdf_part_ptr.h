#pragma once
// Owning pointer for parts of a document whose classes other areas of the engine define
// (painter, images, fonts). The deleter is captured where the part is made, so the owner's
// header and destructor need only a forward declaration.

#include <memory>
#include <utility>

namespace zembrask::pdf {

template <class T>
struct TPartDeleter {
    void (*destroy)(T*) = nullptr;
    void operator()(T* p) const {
        if (destroy)
            destroy(p);
    }
};

template <class T>
using TPartPtr = std::unique_ptr<T, TPartDeleter<T>>;

// Call where T is complete.
template <class T, class... Args>
TPartPtr<T> MakePart(Args&&... args) {
    return TPartPtr<T>(std::make_unique<T>(std::forward<Args>(args)...).release(),
                       TPartDeleter<T>{[](T* p) { std::unique_ptr<T> owned(p); }});
}

} // namespace zembrask::pdf
