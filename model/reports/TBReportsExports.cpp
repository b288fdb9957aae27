// The exports of the reports service: a view's records as comma-separated text or XML and a
// data source in its own XML form, at a file the caller names. Everything is checked and
// built before the target is touched, and the new bytes reach it only through a replacement
// that leaves the old file in place when any step fails.

#include "TBReports.h"

#include "TBLogFile.h"

#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVUtils.h"
#include "ITBDataProvider.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBUtils.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBID.h"
#include "TBUntranslatable.h"

#include "base/FileReplacer.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/UID.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

// One comma-separated value: quotes doubled, enclosed in quotes; with `flatten` every line
// break becomes a space so that a record stays on one line.
void AppendValue(std::string& out, const PMString& value, bool first, bool flatten)
{
    // The comma goes before each value except the first, so a line never ends in one. A second
    // value a"b is added as ,"a""b".
    if (!first) out += ',';
    out += '"';
    // Going byte by byte is sound in UTF-8, since the bytes of a multi-byte character are all 0x80
    // or above and cannot be taken for a quote or a line break. With flatten, a CR LF pair becomes
    // two spaces.
    for (const char c : value.GetUTF8String()) {
        if (c == '"')
            out += "\"\"";
        else if (flatten && (c == '\r' || c == '\n'))
            out += ' ';
        else
            out += c;
    }
    out += '"';
}

// The bytes as the whole new content of `file`, handed over in pieces a signed 32-bit count
// can carry; the old content stays unless every piece was written.
ErrorCode ReplaceFileWith(const IDFile& file, const std::string& bytes)
{
    FileReplacer replacer(file);
    IPMStream* stream = replacer.GetStream();
    if (!stream) return kFailure;
    size_t done = 0;
    // With no bytes at all the loop is passed over and the commit puts an empty file in place.
    while (done < bytes.size()) {
        // For 3,000,000,000 bytes the first piece is 2,147,483,647 and the second 852,516,353. The
        // minimum is taken in size_t, so the cast to int32 cannot overflow.
        const int32 piece = static_cast<int32>(std::min<size_t>(bytes.size() - done, INT32_MAX));
        // The cast is there because XferBytes takes a pointer to non-const bytes. A short count
        // leaves the function before Commit is reached.
        if (stream->XferBytes(const_cast<char*>(bytes.data() + done), piece) != piece) return kFailure;
        done += static_cast<size_t>(piece);
    }
    // Asked once more after the last piece, because Commit is the step that replaces the old file
    // and must not follow a failed stream.
    if (stream->GetStreamState() != IPMStream::kStreamStateGood) return kFailure;
    return replacer.Commit();
}

const PMString& DefinitionName(const ITBField* field)
{
    // Static because the function returns a reference, which must still be valid after the call
    // when there is no field to name.
    static const PMString none;
    if (!field) return none;
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    // The definition's name is preferred as a heading; the field's own name stands in when it has
    // no definition.
    return definition ? definition->GetName() : field->GetName();
}

// The visible columns in column order: shown and not forced invisible.
std::vector<const ITBDSVFieldView*> VisibleColumns(const ITBDSVFieldViewList* columns)
{
    std::vector<const ITBDSVFieldView*> visible;
    for (int32 i = 0; i < columns->Length(); ++i)
        if (const ITBDSVFieldView* column = columns->GetByIndex(i); column && column->GetVisible())
            visible.push_back(column);
    return visible;
}

ErrorCode ViewAsCSV(ITBRecordList* records, const IDFile& file)
{
    std::string text;
    // The heading line is taken from the first record that is not nil, not simply from index 0.
    // When there is no such record, the text stays empty and so does the file.
    bool header = true;
    for (int32 r = 0; r < records->Length(); ++r) {
        const ITBRecord* record = records->GetAt(r);
        if (!record) continue;
        const int32 count = record->GetNumberOfFields();
        if (header) {
            for (int32 i = 0; i < count; ++i)
                AppendValue(text, DefinitionName(record->GetFieldByIndex(static_cast<int16>(i))), i == 0, true);
            text += '\n';
            header = false;
        }
        // A missing field is still written, as an empty quoted value, so that the values after it
        // stay under their headings. The content is the plain one, not the formatted one.
        for (int32 i = 0; i < count; ++i) {
            const ITBField* field = record->GetFieldByIndex(static_cast<int16>(i));
            AppendValue(text, field ? field->GetContent() : PMString(), i == 0, true);
        }
        text += '\n';
    }
    return ReplaceFileWith(file, text);
}

ErrorCode ViewAsXML(const UIDRef& view, ITBDSVUtils* utilities, ITBRecordList* records, const IDFile& file)
{
    InterfacePtr<ITBDSVFieldViewList> columns(view, IID_ITBDSVFIELDVIEWLIST);
    if (!columns) return kFailure;
    TBLogFile log(Untranslatable(utilities->GetName()));
    // The elements are hung directly on the log's root, one "record" for each record with its
    // "field" children, without the entries and pairs the other reports use.
    ITBXMLNode* root = log.GetRootElement();
    if (!root) return kFailure;
    Utils<ITBUtils> utils;
    // Gathered once before the loop, so each record lists its fields in the same column order. A
    // record without a field of that name has no element for it.
    const std::vector<const ITBDSVFieldView*> visible = VisibleColumns(columns);
    for (int32 r = 0; r < records->Length(); ++r) {
        const ITBRecord* record = records->GetAt(r);
        if (!record) continue;
        ITBXMLNode* element = root->NewChild(Untranslatable("record"));
        for (const ITBDSVFieldView* column : visible) {
            const ITBField* field = record->GetFieldByName(column->GetName());
            if (!field) continue;
            ITBXMLNode* child = element->NewChild(Untranslatable("field"));
            PMString name;
            TBLogFile::StripInvalid(field->GetName(), name);
            child->SetAttribute(Untranslatable("name"), name, PMString::kDontTranslateDuringCall);
            // The same rule as in TBReportAttributes::AddFieldAttributes, written for a bare node;
            // a change to the attribute values there has to be made here too.
            if (const int32 placed = field->GetPlacedCount(); placed > 0) {
                child->SetAttribute(Untranslatable("placecount"), placed);
                const ITBField::eDocState state = field->GetDocState();
                if (state == ITBField::kDocStateNotPlaced || state == ITBField::kDocStatePlaced)
                    child->SetAttribute(Untranslatable("docstate"), Untranslatable("uptodate"),
                                        PMString::kDontTranslateDuringCall);
                else if (state == ITBField::kDocStateContentDiffers)
                    child->SetAttribute(Untranslatable("docstate"), Untranslatable("outofdate"),
                                        PMString::kDontTranslateDuringCall);
            }
            // Works on a copy, so the encoding and stripping never reach the field's own content.
            PMString content(field->GetContent());
            if (utils) utils->EncodeEntities(content);
            PMString clean;
            TBLogFile::StripInvalid(content, clean);
            child->SetContent(clean);
        }
    }
    return log.Write(file, kFalse, kTrue) ? kSuccess : kFailure;
}

}  // namespace

ErrorCode TBReports::ReportViewToFile(const UIDRef& view, const IDFile& file, eReportFileFormat format) const
{
    InterfacePtr<ITBDSVUtils> utilities(view, IID_ITBDSVUTILS);
    if (!utilities) return kFailure;
    InterfacePtr<ITBRecordList> records(utilities->QueryAllRecords());
    if (!records) return kFailure;
    // Only kViewAsXML picks XML; each other format value ends in the comma-separated form. The XML
    // lists the visible columns, the comma-separated form every field of each record.
    if (format == kViewAsXML) return ViewAsXML(view, utilities, records, file);
    return ViewAsCSV(records, file);
}

ErrorCode TBReports::ReportViewToCSVFile(const UIDRef& view, const IDFile& file, int16 formatted) const
{
    InterfacePtr<ITBDSVUtils> utilities(view, IID_ITBDSVUTILS);
    InterfacePtr<ITBDSVFieldViewList> columns(view, IID_ITBDSVFIELDVIEWLIST);
    if (!utilities || !columns) return kFailure;
    InterfacePtr<ITBRecordList> records(utilities->QueryAllRecords());
    // An empty view is a failure here and the target is left alone, whereas ReportViewToFile goes
    // on with an empty list.
    if (!records || records->Length() == 0) return kFailure;

    // The names are settled once and used for the heading and for each record, which keeps all
    // lines at the same number of values.
    std::vector<PMString> names;
    for (int32 n = 0; n < columns->CountVisible(); ++n)
        if (const ITBDSVFieldView* column = columns->GetNthVisible(n)) names.push_back(column->GetName());

    std::string text;
    const ITBRecord* first = records->GetAt(0);
    // Headings are definition names, looked up through the first record, while the column name
    // serves only as the key. Line breaks are kept in this form, so a quoted value can run over
    // several lines.
    for (size_t c = 0; c < names.size(); ++c)
        AppendValue(text, DefinitionName(first ? first->GetFieldByName(names[c]) : nullptr), c == 0, false);
    text += '\n';
    for (const ITBRecord* record : *records) {
        if (!record) continue;
        for (size_t c = 0; c < names.size(); ++c) {
            const ITBField* field = record->GetFieldByName(names[c]);
            // A column the record has no field for becomes an empty quoted value, so later values
            // do not move to the left.
            const PMString empty;
            AppendValue(text,
                        !field      ? empty
                        : formatted ? field->GetFormattedContent()
                                    : field->GetContent(),
                        c == 0, false);
        }
        text += '\n';
    }
    return ReplaceFileWith(file, text);
}

ErrorCode TBReports::ReportDatasourceAsXML(const UIDRef& projectRef, const IDFile& file, PMString& error) const
{
    if (!projectRef.GetDataBase() || projectRef.GetUID() == kInvalidUID) return kFailure;
    InterfacePtr<ITBProject> project(projectRef, IID_ITBPROJECT);
    InterfacePtr<ITBDataProvider> provider(projectRef, IID_ITBDATAPROVIDER);
    if (!project || !provider) return kFailure;
    InterfacePtr<ITBXMLParser> document(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
    // The root has to be reset before the provider saves, as the provider fills this document.
    if (!document || !document->ResetRoot()) return kFailure;
    // The provider's own error code is returned together with its text in error, and nothing is
    // written to the file.
    if (const ErrorCode saved = provider->SaveToXML(document, error); saved != kSuccess) return saved;
    return document->WriteToFileWithIntructions(file, PMString(), kTrue) ? kSuccess : kFailure;
}
