// Where an HTML table's markup comes from: the wrapper's records as XML, a field, or a query;
// the XSL that turns the source into markup; the browser view of a source.

#include "TBStringUtils.h"
#include "TBStylesAndFiles.h"
#include "TBDataProviderHelper.h"
#include "TBSelectWriter.h"
#include "TBTablePopulationData.h"

#include "ITBDataProvider.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBRelationalModule.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "ITBXPathUtils.h"
#include "TBError.h"
#include "TBUntranslatable.h"
#include "TBXMLHelpers.h"

#include "base/FileUtils.h"
#include "base/IXMLOutStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "base/WideString.h"
#include "base/XMLStreamUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/UtilsBoss.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Runs a body that may throw and turns the outcome into the int32 codes of the interface. A
// TBError gives its own text and code; any other exception gives 1 and leaves `error` as it was.
// The bodies below can therefore throw from any depth without an exception reaching the caller.
template <typename Body>
int32 Reported(PMString& error, Body body)
{
    try {
        return body();
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    } catch (...) {
        return 1;
    }
}

// The unique_ptr takes over the converted buffer, so it is freed on each way out. The string is
// built from a C string and so ends at the first zero byte.
std::string UTF8Of(const PMString& text)
{
    std::unique_ptr<char[]> utf8(TBStringUtils::ConvertStringToUTF8(text));
    if (!utf8) throw TBError(__FILE__, __LINE__);
    return std::string(utf8.get());
}

// No output is a valid result and gives empty text, for example when nothing was written. Only
// bytes that cannot be converted raise an error.
PMString TextOf(MemoryStream* bytes)
{
    const std::vector<uint8>& output = bytes->GetBytes();
    if (output.empty()) return PMString();
    std::unique_ptr<PMString> decoded(TBStringUtils::ConvertUTF8ToPMString(output.data(), output.size()));
    if (!decoded) throw TBError(__FILE__, __LINE__);
    return Untranslatable(*decoded);
}

// The key is translated first and the name put in afterwards, so the field's name is not itself
// looked up as a translation. If the translated text has no "~1", it is returned without the name.
PMString WithName(const char* key, const PMString& name)
{
    PMString text(key);
    text.Translate();
    const int32 at = text.IndexOfString(PMString("~1", PMString::kDontTranslateDuringCall));
    if (at >= 0) {
        text.Remove(at, 2);
        text.Insert(name, at);
    }
    return Untranslatable(text);
}

// A value spliced into SQL outside quotes must be a plain number: anything else could change
// what the statement does.
bool IsPlainNumber(const PMString& value)
{
    const std::u16string& u = value.Units();
    size_t i = (!u.empty() && (u[0] == u'-' || u[0] == u'+')) ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; i < u.size(); ++i) {
        // At least one digit is needed and at most one point is allowed: "-12.5" and ".5" pass,
        // while "-", ".", "1,5", "1e3" and "1 000" are refused.
        if (u[i] >= u'0' && u[i] <= u'9') digits = true;
        else if (u[i] == u'.' && !point) point = true;
        else return false;
    }
    return digits;
}

constexpr const char16_t* kNoHeaders = u"[NOHEADERS]";

}  // namespace

// True only when the source is a field (type 1) and that field's definition is tabular. A missing
// wrapper, field or definition is answered with kFalse and not reported as an error.
bool16 TBTablePopulationData::IsSourceTabularField(ITBProductGroupWrapper* wrapper) const
{
    if (fHTMLTableSettings.fSourceType != 1 || !wrapper) return kFalse;
    const ITBField* field = wrapper->GetFieldByName(fHTMLTableSettings.fField);
    const ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    return definition && definition->GetType() == ITBFieldDefinition::kTabular ? kTrue : kFalse;
}

// Fills `xml` by source type: 0 for the wrapper's records, 1 for one field's formatted content, 2
// for a query. For another type it returns 0 and leaves `xml` unchanged.
int32 TBTablePopulationData::GetSourceXML(ITBProductGroupWrapper* wrapper, PMString& xml, PMString& error)
{
    return Reported(error, [&]() -> int32 {
        switch (fHTMLTableSettings.fSourceType) {
            case 1: {
                ITBField* field = wrapper ? wrapper->GetFieldByName(fHTMLTableSettings.fField) : nullptr;
                if (!field) {
                    PMString what = Untranslatable("field '");
                    what += fHTMLTableSettings.fField;
                    what += Untranslatable("'");
                    throw TBError(kTBSyncErr, what);
                }
                xml = Untranslatable(field->GetFormattedContent());
                return 0;
            }
            case 0: {
                InterfacePtr<ITBXMLParser> parser = NewParser();
                ITBXMLNode* root = parser ? parser->ResetRoot() : nullptr;
                if (!root) throw TBError(__FILE__, __LINE__);
                // Without a wrapper the document consists of what ResetRoot set up, with no
                // records added.
                if (wrapper) wrapper->WalkWrapper(root);
                xml = XMLDocumentText(parser.get());
                if (xml.IsEmpty()) throw TBError(__FILE__, __LINE__);
                return 0;
            }
            case 2:
                // ExecuteQuery reports its own errors and returns a code, so nothing is left to
                // catch here; the code is passed on as it is.
                return ExecuteQuery(wrapper, xml, error);
            default:
                return 0;
        }
    });
}

int32 TBTablePopulationData::ApplyXSL(const PMString& xml, PMString& result, PMString& error)
{
    // Without a stylesheet the source is already the result. This lets a field or query that
    // yields finished markup be used directly, and it works without the XML module.
    if (fHTMLTableSettings.fXSL.IsEmpty()) {
        result = xml;
        return 0;
    }
    return Reported(error, [&]() -> int32 {
        const std::string source = UTF8Of(xml);
        // The utility is held for the call only: a reference kept would keep the utility boss.
        InterfacePtr<ITBXPathUtils> module(static_cast<ITBXPathUtils*>(UtilsBoss::QueryUtils(IID_ITBXPATHUTILS)));
        if (!module)
            throw TBError(kTBXMLModuleNotAvailableErr, Untranslatable("XML module not available"), kTrue);
        PMString message;
        void* document = module->ParseDocument(source.data(), static_cast<int32>(source.size()), message);
        if (!document) throw TBError(kTBErrorReadingXMLErr, Untranslatable(message), kTrue);
        const std::string xsl = UTF8Of(fHTMLTableSettings.fXSL);
        PMString output;
        const bool16 done = module->ApplyStylesheet(document, xsl.data(), static_cast<int32>(xsl.size()), output, message);
        // Released before the outcome is checked, so that a stylesheet that fails gives the
        // document back too.
        module->ReleaseDocument(document);
        if (!done) throw TBError(1, Untranslatable(message), kTrue);
        result = Untranslatable(output);
        return 0;
    });
}

// The file goes into a folder of its own that only this user can read, so that a document
// of the same name in the workspace is never replaced and no other user reads the records.
// That folder lies in the host's temporary folder, which the host empties when it is done.
bool16 TBTablePopulationData::ShowInBrowser(const PMString& fileName, const PMString& content)
{
    namespace fs = std::filesystem;
    try {
        const std::string bytes = UTF8Of(content);
        // Only the last part of the name is kept, so "a/b.html" becomes "b.html" and the file
        // cannot land outside the new folder. A name ending in a slash leaves nothing and is
        // refused below, as are the two directory names.
        const fs::path name = fs::path(fileName.GetUTF8String()).filename();
        if (name.empty() || name == "." || name == "..") return kFalse;
        IDFile temporary;
        if (!FileUtils::GetTemporaryFolder(temporary)) return kFalse;
        // mkdtemp replaces the six X in place, so the pattern must be a writable string; after the
        // call it holds the path of the folder created.
        std::string pattern = (temporary.GetPath() / "tabrova-source-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return kFalse;
        const fs::path file = fs::path(pattern) / name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closed before the test, because buffered bytes may be written only now. A full disk then
        // shows in the stream's state, and no half-written file is opened.
        out.close();
        if (!out) return kFalse;
        TBStylesAndFiles::OpenFileInBrowser(IDFile(file));
        return kTrue;
    } catch (...) {
        return kFalse;
    }
}

int32 TBTablePopulationData::ExecuteQuery(ITBProductGroupWrapper* wrapper, PMString& result, PMString& error)
{
    // The first character alone decides. A query starting with "[" goes to the external provider;
    // all others run in the relational module.
    if (fHTMLTableSettings.fQuery.Units().rfind(u"[", 0) == 0) return ExecuteExternalQuery(wrapper, result, error);
    return Reported(error, [&]() -> int32 {
        InterfacePtr<ITBRelationalModule> module(
            static_cast<ITBRelationalModule*>(CreateObject(kTBRelationalModuleBoss, IID_ITBRELATIONALMODULE)));
        if (!module) throw TBError(kTBRelationalModuleNotAvailableErr);
        InterfacePtr<MemoryStream> bytes(StreamUtil::CreateMemoryStreamWrite());
        InterfacePtr<IXMLOutStream> stream(bytes ? XMLStreamUtils::CreateXMLOutStream(bytes.get()) : nullptr);
        if (!stream) throw TBError(__FILE__, __LINE__);
        if (fHTMLTableSettings.fResultType == 0) stream->DocHeader(WideString("1.0"), kTrue);
        PMString prepared;
        // The text is thrown together with the code because Reported overwrites `error` with the
        // text of what it catches.
        if (const int32 code = PrepareQuery(fHTMLTableSettings.fQuery, prepared, wrapper, error))
            throw TBError(code, error, kTrue);
        const int32 format = fHTMLTableSettings.fResultType == 1 ? ITBRelationalModule::kXML : ITBRelationalModule::kHTML;
        if (const int32 code = module->ExecuteSQL(PMString(), prepared, error, stream.get(), format))
            throw TBError(code, error, kTrue);
        // The stream is closed before the bytes are read, so that output it may still hold is part
        // of the result.
        stream->Close();
        result = TextOf(bytes.get());
        return 0;
    });
}

int32 TBTablePopulationData::ExecuteExternalQuery(ITBProductGroupWrapper* wrapper, PMString& result, PMString& error)
{
    return Reported(error, [&]() -> int32 {
        const PMString odbc("ODBC", PMString::kDontTranslateDuringCall);
        ClassID providerClass;
        if (!TBDataProviderHelper::GetDataProviderClassID(odbc, providerClass))
            throw TBError(kTBUnknownProviderErr, odbc);

        PMString query = fHTMLTableSettings.fQuery;
        PMString specifier;
        const int32 close = query.IndexOfWChar(u']');
        // For "[Stock]SELECT a FROM t" the closing bracket is at 6, so the specifier is the 5
        // characters "Stock" and the query starts at 7. Without a closing bracket the specifier
        // stays empty and the text is kept whole.
        if (query.Units().rfind(u"[", 0) == 0 && close > 0) {
            specifier = query.Substring(1, close - 1);
            query = query.Substring(close + 1);
        }
        bool noHeaders = false;
        const int32 marker = query.IndexOfString(PMString(std::u16string_view(kNoHeaders)));
        // The marker and all that follows it are dropped. It counts only after some query text, so
        // one directly behind the connection (position 0) is left in the query.
        if (marker > 0) {
            query = query.Substring(0, marker);
            noHeaders = true;
        }
        // The connection and the marker are split off before the fields are put in. A field value
        // that contains "]" or "[NOHEADERS]" thus cannot change the connection or cut the query.
        PMString prepared;
        if (const int32 code = PrepareQuery(query, prepared, wrapper, error)) throw TBError(code, error, kTrue);

        InterfacePtr<ITBDataProvider> provider(static_cast<ITBDataProvider*>(CreateObject(providerClass, IID_ITBDATAPROVIDER)));
        // The record list and the field definitions are interfaces of the provider itself, so
        // LoadRecords fills the lists that are read out below.
        InterfacePtr<ITBRecordList> records(provider, IID_ITBRECORDLIST);
        InterfacePtr<ITBFieldDefinitionList> definitions(provider, IID_ITBFIELDDEFINITIONLIST);
        if (!provider || !records || !definitions) throw TBError(kTBRelationalModuleNotAvailableErr);
        // Connection and query must both be set before LoadRecords, which runs with what the
        // provider has been given.
        provider->SetSpecifier(specifier);
        provider->SetQuery(prepared);
        if (provider->LoadRecords(records.get(), definitions.get(), ITBProject::eReplace, nullptr) != 0) return 1;

        InterfacePtr<MemoryStream> bytes(StreamUtil::CreateMemoryStreamWrite());
        InterfacePtr<IXMLOutStream> stream(bytes ? XMLStreamUtils::CreateXMLOutStream(bytes.get()) : nullptr);
        if (!stream) throw TBError(__FILE__, __LINE__);
        std::unique_ptr<SelectWriter> writer;
        if (fHTMLTableSettings.fResultType == 0) {
            if (noHeaders) writer = std::make_unique<HTMLNOHEADERSelectWriter>(stream.get());
            else writer = std::make_unique<HTMLSelectWriter>(stream.get());
        } else if (fHTMLTableSettings.fResultType == 1) {
            stream->DocHeader(WideString("1.0"), kTrue);
            writer = std::make_unique<XMLSelectWriter>(stream.get());
        } else {
            // Result types other than 0 and 1 have no writer; without this stop the calls below
            // would go through a null pointer.
            throw TBError(__FILE__, __LINE__);
        }
        K2Vector<WideString> names;
        for (int32 i = 0; i < definitions->Length(); ++i) {
            ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
            // A missing definition still takes its place with an empty name, so that names and
            // column numbers stay in step.
            names.push_back(definition ? WideString(definition->GetName()) : WideString());
        }
        // Called for each writer; whether the names appear in the output is left to the writer
        // chosen above.
        writer->Headers(names);
        for (int32 r = 0; r < records->Length(); ++r) {
            ITBRecord* record = records->GetAt(r);
            if (!record) continue;
            writer->BeginRow();
            for (int32 f = 0; f < record->GetNumberOfFields(); ++f) {
                ITBField* field = record->GetFieldByIndex(static_cast<int16>(f));
                // A missing field is written as an empty column, since leaving it out would move
                // the later values under the wrong names. The raw content is used here, not the
                // formatted one that PrepareQuery takes.
                writer->Column(static_cast<uint32>(f), field ? WideString(field->GetContent()) : WideString(), names);
            }
            writer->EndRow();
        }
        stream->Close();
        result = TextOf(bytes.get());
        return 0;
    });
}

// Works through a copy of the query from left to right, one token at a time. On failure `prepared`
// holds a half-replaced text, so callers may use it only after a return of 0.
int32 TBTablePopulationData::PrepareQuery(const PMString& query, PMString& prepared, ITBProductGroupWrapper* wrapper,
                                          PMString& error)
{
    prepared = Untranslatable(query);
    int32 scan = 0;
    for (;;) {
        const int32 open = prepared.IndexOfWChar(u'{', scan);
        if (open < 0) return 0;
        // An odd number of apostrophes before the token means it stands inside a quoted string.
        // Counting from the start each time stays right after replacements: a value put in quotes
        // has its apostrophes doubled, an even number, and one put in outside quotes has none.
        int32 apostrophes = 0;
        for (int32 i = 0; i < open; ++i)
            if (prepared[i] == u'\'') ++apostrophes;
        const int32 close = prepared.IndexOfWChar(u'}', open + 1);
        // An opening brace without its closing one, or an empty "{}", stops the whole query.
        if (close < 0 || close == open + 1) {
            error = Untranslatable("Illegal tokenized string");
            return 1;
        }
        const PMString name = prepared.Substring(open + 1, close - open - 1);
        prepared.Remove(open, close - open + 1);
        PMString value;
        if (wrapper) {
            ITBField* field = wrapper->GetFieldByNameIgnoringWhiteSpace(name);
            if (!field) {
                error = WithName("Field '~1' cannot be found", name);
                return 1;
            }
            value = field->GetFormattedContent();
        }
        const bool quoted = apostrophes % 2 == 1;
        if (quoted) {
            // In `Name = '{N}'` a value 'abc' with its own apostrophes would close the string at
            // once, so the outer pair goes. The length test keeps a value that is a single
            // apostrophe from counting as both its start and its end.
            if (value.CharCount() > 1 && value[0] == u'\'' && value[value.CharCount() - 1] == u'\'')
                value = value.Substring(1, value.CharCount() - 2);
            // Doubled, an apostrophe of the data stays inside the quoted string.
            std::u16string doubled;
            for (char16_t unit : value.Units()) {
                doubled.push_back(unit);
                // For example, it's becomes it''s, which SQL reads as one apostrophe within the
                // string.
                if (unit == u'\'') doubled.push_back(unit);
            }
            value = PMString(std::u16string_view(doubled));
        } else if (!value.IsEmpty() && !IsPlainNumber(value)) {
            error = WithName("The value of field '~1' is not a number and cannot stand unquoted in a query", name);
            return 1;
        } else if (!value.IsEmpty() && (value[0] == u'-' || value[0] == u'+')) {
            // Its sign could join one of the query: "0-{Min}" with -5 would read "0--5", and "--"
            // starts a comment that takes the rest of the line.
            value = Untranslatable("(") + value + Untranslatable(")");
        }
        prepared.Insert(value, open);
        // The search goes on behind the inserted value, so a "{" in the data is not taken for
        // another token. For a token at 10 replaced by "(-5)" it resumes at 14.
        scan = open + value.CharCount();
    }
}

// Calls itself for groups, so groups within groups become nested elements. The null test at the
// top also covers a missing child and an element that could not be created.
void TBTablePopulationData::WalkWrapper(ITBProductGroupWrapper* wrapper, ITBXMLNode* node)
{
    if (!wrapper || !node) return;
    const int32 type = wrapper->GetType();
    if (type != ITBProductGroupWrapper::kGroupWrapper && type != ITBProductGroupWrapper::kRelationalGroupWrapper) {
        // A wrapper that is no group writes straight into the given node, with no element added
        // around it here.
        wrapper->WalkWrapper(node);
        return;
    }
    // The element is made before the children are visited, so an empty group still shows up as an
    // empty "group".
    ITBXMLNode* group = node->NewChild(Untranslatable("group"));
    for (int32 i = 0; i < wrapper->Length(); ++i) WalkWrapper(wrapper->GetByIndex(static_cast<uint32>(i)), group);
}
