/*
 * Writes a range of a story as tagged text: a header for the encoding, then for each run its
 * opening tags, its escaped text and its closing tags. Tags come from the local overrides on the
 * character strand, so styles are not resolved into them. WriteTaggedUnits encodes everything but
 * the attribute values, which the attributes write to the same stream themselves.
 */
#include "text/TaggedTextWriter.h"

#include "base/MemoryStream.h"
#include "base/PMString.h"
#include "base/WideString.h"
#include "objectmodel/InterfacePtr.h"
#include "text/AttributeBossList.h"
#include "text/IAttrImportExport.h"
#include "text/IAttributeStrand.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <algorithm>
#include <string>

namespace {

void WriteTaggedUnits(MemoryStream& out, const std::u16string& units, EncodingType encoding)
{
    if (units.empty()) return;
    // Two-byte units go out in the machine's own byte order, and all other encodings are written
    // as UTF-8.
    if (encoding == kTwoByteUnicodeEncoding) {
        std::u16string copy(units);
        out.XferBytes(copy.data(), static_cast<int32>(copy.size() * sizeof(char16_t)));
        return;
    }
    std::string bytes = PMString(WideString(units)).GetUTF8String();
    out.XferBytes(bytes.data(), static_cast<int32>(bytes.size()));
}

std::u16string EscapedTaggedText(const WideString& text)
{
    std::u16string out;
    for (char16_t unit : text.Units()) {
        // "a<b" becomes "a\<b", which Parse in the reader turns back.
        if (unit == u'<' || unit == u'>' || unit == u'\\') out += u'\\';
        out += unit;
    }
    return out;
}

// The run's exportable attributes, in the list's class order.
std::vector<InterfacePtr<IAttrImportExport>> TaggedAttributes(const AttributeBossList* list)
{
    std::vector<InterfacePtr<IAttrImportExport>> tags;
    for (int32 n = 0; list && n < list->CountBosses(); ++n) {
        InterfacePtr<IAttrImportExport> tag(
            static_cast<IAttrImportExport*>(list->QueryBossN(n, IID_IATTRIMPORTEXPORT)));
        if (tag) tags.push_back(tag);
    }
    return tags;
}

std::u16string TagAbbreviation(const IAttrImportExport* tag)
{
    PMString abbreviation;
    tag->GetTagAbbr(&abbreviation);
    const WideString wide(abbreviation);
    return std::u16string(wide.Units().begin(), wide.Units().end());
}

}  // namespace

namespace TaggedTextWriter {

// A null story gives no bytes at all, an empty range just the header. A negative start is raised
// to 0 after the end is computed: start -2 with length 5 exports positions 0 to 2.
std::vector<uint8> ExportRange(const ITextModel* story, int32 start, int32 length, EncodingType encoding)
{
    if (!story) return {};
    MemoryStream out;
    if (encoding == kTwoByteUnicodeEncoding) {
        const char16_t mark = 0xFEFF;
        WriteTaggedUnits(out, std::u16string(1, mark), encoding);
        WriteTaggedUnits(out, u"<UNICODE-LE>", encoding);
    } else {
        WriteTaggedUnits(out, u"<ASCII-UNIX>\n", encoding);
    }
    const int32 end = std::min(start + length, story->TotalLength());
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    IDataBase* db = story->GetUIDRef().GetDataBase();
    for (int32 pos = std::max(start, 0); pos < end;) {
        int32 runLength = 0;
        const auto overrides = strand ? strand->GetLocalOverrides(pos, &runLength) : nullptr;
        // At least one character is taken, so the loop moves on even without a strand or a run
        // length. A run of 20 at position 4 is cut to 6 when the range ends at 10.
        const int32 count = std::clamp(runLength, 1, end - pos);
        const auto tags = TaggedAttributes(overrides.get());
        for (const auto& tag : tags) {
            WriteTaggedUnits(out, u"<" + TagAbbreviation(tag) + u":", encoding);
            tag->ReadWriteTagValue(&out, encoding, db);
            WriteTaggedUnits(out, u">", encoding);
        }
        WriteTaggedUnits(out, EscapedTaggedText(story->GetText(pos, count)), encoding);
        // An empty value ends each attribute with its run, so nothing carries over into the next.
        for (const auto& tag : tags) WriteTaggedUnits(out, u"<" + TagAbbreviation(tag) + u":>", encoding);
        pos += count;
    }
    return out.GetBytes();
}

}  // namespace TaggedTextWriter
