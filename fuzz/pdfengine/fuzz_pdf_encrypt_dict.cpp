// An encryption dictionary from a file, as the loader meets it: reading it, trying passwords
// against whatever O, U, OE, UE and P it holds, then decrypting an object with the key found.
#include "pdfengine/pdf_objects.h"
#include "pdfengine/pdf_security_dictionary.h"
#include "pdfengine/pdf_security_handler.h"
#include "pdfengine/pdf_security_object_crypt.h"
#include "pdfengine/pdf_structure.h"

#include <cstddef>
#include <cstdint>

using namespace zembrask::pdf;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TPDFStructure store;
    auto* dict = dynamic_cast<TPDFDictionary*>(store.Decode(std::span(data, size)));
    if (!dict)
        return 0;
    TPDFSecurityState state;
    state.FEncryption = ReadEncryptionDictionary(*dict);
    if (!IsSupportedEncryption(state.FEncryption, *dict))
        return 0;
    const std::string id = dict->StringValue("ID");
    for (std::u16string password : {u"", u"user", u"owner"}) {
        if (!OpenWithPassword(state, password, id))
            continue;
        // Decrypt the dictionary's own strings, as if it were an ordinary object.
        const std::string key = ObjectKeyOf(state, 1, 0);
        const TRandomSource random = FixedRandomSourceForTesting();
        DecryptObjectTree(dict, {AlgorithmOf(state.FEncryptionStrength), key, &random,
                                 state.FEncryption.EncryptMetadata});
        break;
    }
    return 0;
}
