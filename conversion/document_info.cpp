/*
 * Copies the general settings' title, subject, author and keywords into the PDF writer as UTF-16,
 * unless adding information is switched off.
 */
#include "conversion/document_info.h"

#include "platform/unicode_text.h"

namespace zembrask::conversion {

using platform::Utf8ToUtf16;

void ApplyDocumentInfo(TPdfWriterPort& pdf, const TGeneralSettings& g) {
    if (!g.addInfo)
        return;
    pdf.SetInformation(Utf8ToUtf16(g.title), Utf8ToUtf16(g.subject), Utf8ToUtf16(g.author),
                       Utf8ToUtf16(g.keywords));
}

} // namespace zembrask::conversion
