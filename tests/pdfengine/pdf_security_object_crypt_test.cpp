/*
 * Tests the walkers that encrypt and decrypt every string and stream reachable from an object. The
 * Tree fixture holds strings at several depths, a stream whose dictionary has its own string, a
 * name, a number, an indirect reference and one string placed twice. The walker must change each
 * string once, keep the stream Length equal to the new byte count, and leave names and references
 * alone. Decryption must then restore the exact text. Further tests cover streams that stay plain,
 * an empty key, and an array that contains itself.
 */
#include "pdfengine/pdf_crypt_cipher.h"
#include "pdfengine/pdf_objects.h"
#include "pdfengine/pdf_security_object_crypt.h"
#include "pdfengine/pdf_structure.h"

#include <gtest/gtest.h>

namespace zembrask::pdf {
namespace {

// A page-like tree: strings at several depths, a stream with a nested dictionary, names,
// numbers and a reference, and one string object placed twice.
struct Tree {
    // store is declared first because the members below are created from it, and members are
    // initialised in declaration order.
    TPDFStructure store;
    TPDFDictionary* root = store.NewDictionary();
    TPDFString* top = store.NewString("top level");
    TPDFString* deep = store.NewString("deep", TPDFStringMode::smHex);
    TPDFString* shared = store.NewString("shared");
    TPDFStream* stream = store.NewStream("BT (stream body) Tj ET", false);

    Tree() {
        auto* inner = store.NewDictionary();
        // shared is placed here and again under Again, so the walk reaches the same object twice.
        inner->Add("Deep", store.NewArray({store.NewNumeric(1), deep, shared}));
        root->Add("Type", store.NewName("Annot"));
        root->Add("T", top);
        root->Add("Inner", inner);
        root->Add("Again", shared);
        root->Add("Ref", store.NewIndirectRef(9, 0));
        stream->Dictionary()->Add("Extra", store.NewString("in stream dictionary"));
        root->Add("Stream", stream);
    }
    // Serialises root and the stream separately, so the round trip compares both outputs.
    std::string Text() const { return root->Output() + stream->Output(); }
};

TEST(ObjectCrypt, EveryStringAndStreamChangesOnceAndComesBack) {
    const TRandomSource random = SystemRandomSource();
    const std::string key16(16, 'k');
    for (auto algorithm : {TPDFEncryptionAlgorithm::eaRC4, TPDFEncryptionAlgorithm::eaAES128}) {
        SCOPED_TRACE(static_cast<int>(algorithm));
        Tree t;
        const std::string before = t.Text();
        // The last field is true. In the next test, false leaves a Metadata stream unencrypted.
        const TObjectCipher cipher{algorithm, key16, &random, true};
        EncryptObjectTree(t.root, cipher);

        // Each encrypted value contains some character other than lowercase letters and space, a
        // simple sign that it changed.
        for (auto* s : {t.top, t.deep, t.shared}) {
            EXPECT_NE(s->FValue.find_first_not_of("abcdefghijklmnopqrstuvwxyz "),
                      std::string::npos);
        }
        // The shared string is encrypted once, so one decryption gives it back.
        EXPECT_EQ(DecryptData(algorithm, key16, t.shared->FValue), "shared");
        EXPECT_EQ(DecryptData(algorithm, key16, t.stream->FStream), "BT (stream body) Tj ET");
        // Length must follow the stream's new byte count, which differs from the plaintext's once
        // AES is used.
        EXPECT_EQ(t.stream->Dictionary()->IntValue("Length", -1),
                  static_cast<std::int64_t>(t.stream->FStream.size()));
        // Names and indirect references are not touched.
        EXPECT_EQ(t.root->DictType(), "Annot");
        EXPECT_NE(t.root->Output().find("9 0 R"), std::string::npos);

        DecryptObjectTree(t.root, cipher);
        EXPECT_EQ(t.Text(), before);
    }
}

TEST(ObjectCrypt, StreamsThatStayPlainAndEmptyKeys) {
    const TRandomSource random = SystemRandomSource();
    TPDFStructure store;
    auto* xref = store.NewStream("xref data", false);
    xref->Dictionary()->Add("Type", store.NewName("XRef"));
    auto* meta = store.NewStream("<x:xmpmeta/>", false);
    meta->Dictionary()->Add("Type", store.NewName("Metadata"));
    auto* plainText = store.NewString("plain");

    // An XRef stream stays plain even with the last field true.
    EncryptObjectTree(xref, {TPDFEncryptionAlgorithm::eaRC4, "key", &random, true});
    EXPECT_EQ(xref->FStream, "xref data");
    // A Metadata stream is skipped when the last field is false and encrypted when it is true.
    EncryptObjectTree(meta, {TPDFEncryptionAlgorithm::eaRC4, "key", &random, false});
    EXPECT_EQ(meta->FStream, "<x:xmpmeta/>");
    EncryptObjectTree(meta, {TPDFEncryptionAlgorithm::eaRC4, "key", &random, true});
    EXPECT_NE(meta->FStream, "<x:xmpmeta/>");
    // With an empty key, strings are left unchanged.
    EncryptObjectTree(plainText, {TPDFEncryptionAlgorithm::eaRC4, "", &random, true});
    EXPECT_EQ(plainText->FValue, "plain");
}

TEST(ObjectCrypt, ContainersThatHoldThemselvesEnd) {
    const TRandomSource random = SystemRandomSource();
    TPDFStructure store;
    auto* array = store.NewArray();
    auto* text = store.NewString("loop");
    array->Add(text);
    // The array now holds itself. The walk must still finish, and the string inside must come back
    // after one encrypt and one decrypt.
    array->Add(array);
    EncryptObjectTree(array, {TPDFEncryptionAlgorithm::eaRC4, "key", &random, true});
    DecryptObjectTree(array, {TPDFEncryptionAlgorithm::eaRC4, "key", &random, true});
    EXPECT_EQ(text->FValue, "loop");
}

} // namespace
} // namespace zembrask::pdf
