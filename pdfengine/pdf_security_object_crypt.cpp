/*
 * Walks the objects reachable from one root and replaces each string's value and each stream's
 * data with the cipher's output, leaving other objects as they are. EncryptObjectTree and
 * DecryptObjectTree differ only in the transform they hand to the shared walk. AES encryption
 * draws its IVs from the cipher's source, or from the system one when none is set.
 */
#include "pdfengine/pdf_security_object_crypt.h"

#include "pdfengine/pdf_crypt_cipher.h"
#include "pdfengine/pdf_objects.h"
#include "pdfengine/pdf_structure.h"

#include <unordered_set>
#include <vector>

namespace zembrask::pdf {
namespace {

// Sets the stream's data and its Length without marking anything changed: the writer
// undoes the encryption right after writing.
void ReplaceStreamData(TPDFStream& stream, std::string data) {
    stream.FStream = std::move(data);
    const double length = static_cast<double>(stream.FStream.size());
    // A numeric Length is overwritten in place; otherwise a new numeric entry is added, but only
    // when the stream has an owner to create it.
    if (auto* n = dynamic_cast<TPDFNumeric*>(stream.FDictionary->FindValueByKeyName("Length")))
        n->FValue = length;
    else if (stream.FOwner)
        stream.FDictionary->Add("Length", stream.FOwner->NewNumeric(length));
}

// Cross-reference streams always stay plain; metadata streams stay plain only when encryptMetadata
// is false.
bool StaysPlain(const TPDFStream& stream, const TObjectCipher& cipher) {
    const std::string type = stream.FDictionary ? stream.FDictionary->DictType() : std::string();
    return type == "XRef" || (!cipher.encryptMetadata && type == "Metadata");
}

template <class Transform>
void WalkTree(TPDFObject* root, const TObjectCipher& cipher, Transform transform) {
    // A null root or an empty key leaves the tree untouched.
    if (!root || cipher.key.empty())
        return;
    // An explicit stack avoids deep recursion on deeply nested trees, and the seen set stops a
    // cycle from looping forever.
    std::unordered_set<const TPDFObject*> seen;
    std::vector<TPDFObject*> pending{root};
    while (!pending.empty()) {
        TPDFObject* obj = pending.back();
        pending.pop_back();
        if (!obj || !seen.insert(obj).second)
            continue;
        if (auto* s = dynamic_cast<TPDFString*>(obj)) {
            s->FValue = transform(s->FValue);
        } else if (auto* a = dynamic_cast<TPDFArray*>(obj)) {
            pending.insert(pending.end(), a->Items.begin(), a->Items.end());
        } else if (auto* d = dynamic_cast<TPDFDictionary*>(obj)) {
            for (const auto& entry : d->Entries)
                pending.push_back(entry.Value);
        } else if (auto* st = dynamic_cast<TPDFStream*>(obj)) {
            if (!StaysPlain(*st, cipher))
                ReplaceStreamData(*st, transform(st->FStream));
            // The stream's dictionary is walked too, so strings in it are transformed even when
            // the data stays plain.
            pending.push_back(st->FDictionary);
        }
    }
}

} // namespace

void EncryptObjectTree(TPDFObject* root, const TObjectCipher& cipher) {
    const TRandomSource fallback = SystemRandomSource();
    // The fallback lives for the whole call, so the reference stays valid inside the lambda.
    const TRandomSource& iv = cipher.ivSource ? *cipher.ivSource : fallback;
    WalkTree(root, cipher, [&](std::string_view plain) {
        return EncryptData(cipher.algorithm, cipher.key, plain, iv);
    });
}

void DecryptObjectTree(TPDFObject* root, const TObjectCipher& cipher) {
    WalkTree(root, cipher, [&](std::string_view sealed) {
        return DecryptData(cipher.algorithm, cipher.key, sealed);
    });
}

} // namespace zembrask::pdf
