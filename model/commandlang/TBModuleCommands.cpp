#include "TBModuleCommands.h"

#include "TBStringUtils.h"
#include "TBCommandTable.h"
#include "TBEmbeddedCommandParser.h"
#include "TBOutsideDataState.h"

#include "ITBField.h"
#include "ITBFileUtils.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRelationalModule.h"
#include "ITBXPathUtils.h"
#include "TBError.h"
#include "TBID.h"
#include "TBUntranslatable.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/IXMLOutStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "base/UnicodeUtils.h"
#include "base/WideString.h"
#include "base/XMLStreamUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "objectmodel/UtilsBoss.h"
#include "scripting/IScriptEngineUtils.h"
#include "session/ISession.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// ---- SQL

int32 SQLOutputFormat(const PMString& text)
{
    PMString upper(text);
    upper.ToUpper();
    const std::u16string& u = upper.Units();
    if (u == u"XML") return ITBRelationalModule::kXML;
    if (u == u"HTML") return ITBRelationalModule::kHTML;
    if (u == u"HTMLNOHEADER") return ITBRelationalModule::kHTMLNoHeader;
    if (u == u"TEXT") return ITBRelationalModule::kText;
    if (u == u"TEXTNOHEADER") return ITBRelationalModule::kTextNoHeader;
    return -1;
}

// The data source the project belongs to as a sub-project; empty for any other.
PMString SQLDataSourceName(ITBProject* project)
{
    InterfacePtr<ITBProjectHighLevel> highLevel(project, IID_ITBPROJECTHIGHLEVEL);
    if (!highLevel) return PMString();
    InterfacePtr<ITBProject> parent(highLevel->QueryParentProject());
    return parent ? parent->GetProjectName() : PMString();
}

void HandleSQL(const TBCommandCall& call)
{
    TBEmbeddedCommandParser& parser = call.fParser;
    if (parser.IsCollectingDependencies()) {
        call.SetResult(PMString());
        return;
    }
    IPMUnknown* module = parser.GetOutsideData().GetRelationalModule();
    if (!module) throw TBError(kTBRelationalModuleNotAvailableErr);
    const int32 format = SQLOutputFormat(call.Param(1));
    if (format < 0) throw TBError(kTBSQLOutputFormatErr, call.Param(1));
    InterfacePtr<ITBRelationalModule> sql(module, IID_ITBRELATIONALMODULE);
    ITBProject* project = parser.GetProject();
    InterfacePtr<ITBProjectHighLevel> highLevel(project, IID_ITBPROJECTHIGHLEVEL);
    if (!sql || !project || !highLevel) {
        call.SetResult(PMString());
        return;
    }
    InterfacePtr<MemoryStream> bytes(StreamUtil::CreateMemoryStreamWrite());
    InterfacePtr<IXMLOutStream> stream(bytes ? XMLStreamUtils::CreateXMLOutStream(bytes.get()) : nullptr);
    if (!stream) {
        call.SetResult(PMString());
        return;
    }
    if (format == ITBRelationalModule::kXML) stream->DocHeader(WideString("1.0"), kTrue);
    const PMString name = SQLDataSourceName(project);
    if (!name.IsEmpty()) parser.AddExternalSource(name);
    PMString error;
    const int32 code = sql->ExecuteSQL(name, call.Param(0), error, stream.get(), format);
    stream->Close();
    if (code != 0) throw TBError(code, error, kTrue);

    const std::vector<uint8>& output = bytes->GetBytes();
    PMString text;
    if (!output.empty()) {
        std::unique_ptr<PMString> decoded(TBStringUtils::ConvertUTF8ToPMString(output.data(), output.size()));
        if (decoded) text = *decoded;
    }
    if ((format == ITBRelationalModule::kText || format == ITBRelationalModule::kTextNoHeader) && !text.IsEmpty() &&
        UnicodeUtils::IsWhiteSpace(static_cast<textchar>(text[text.CharCount() - 1])))
        text.Units().pop_back();
    call.SetResult(Untranslatable(text));
}

// ---- XML

ITBField* FieldForXML(const TBCommandCall& call)
{
    TBEmbeddedCommandParser& parser = call.fParser;
    ITBField* field = parser.GetFieldByName(parser.GetProject(), call.fRecord, call.Param(0));
    if (!field) throw TBError(kTBFieldNotFoundErr, call.Param(0));
    return field;
}

ITBXPathUtils* QueryXMLModule()
{
    auto* xml = static_cast<ITBXPathUtils*>(UtilsBoss::QueryUtils(IID_ITBXPATHUTILS));
    if (!xml) throw TBError(kTBXMLModuleNotAvailableErr, Untranslatable("XML module not available"), kTrue);
    return xml;
}

// A parsed document released when the command ends, however it ends.
class ParsedXMLDocument {
public:
    ParsedXMLDocument(ITBXPathUtils* xml, const char* bytes, size_t length) : fXML(xml)
    {
        PMString error;
        fDocument = xml->ParseDocument(bytes, static_cast<int32>(length), error);
        if (!fDocument) throw TBError(kTBErrorReadingXMLErr, error, kTrue);
    }
    ~ParsedXMLDocument() { fXML->ReleaseDocument(fDocument); }
    ParsedXMLDocument(const ParsedXMLDocument&) = delete;
    ParsedXMLDocument& operator=(const ParsedXMLDocument&) = delete;
    void* Get() const { return fDocument; }

private:
    ITBXPathUtils* fXML;
    void* fDocument = nullptr;
};

std::string FieldContentAsUTF8(const PMString& content)
{
    std::unique_ptr<char[]> utf8(TBStringUtils::ConvertStringToUTF8(content));
    if (!utf8) throw TBError(1, Untranslatable("The field's content cannot be converted to UTF-8"));
    return std::string(utf8.get());
}

void HandleEVALUATEXPATH(const TBCommandCall& call)
{
    TBEmbeddedCommandParser& parser = call.fParser;
    if (parser.IsCollectingDependencies()) {
        parser.AddFieldToDependencyList(call.Param(0));
        call.SetResult(PMString());
        return;
    }
    const PMString separator = call.Count() > 2 ? call.Param(2) : Untranslatable(",");
    ITBField* field = FieldForXML(call);
    InterfacePtr<ITBXPathUtils> xml(QueryXMLModule());
    std::string bytes;
    if (field->GetChildCount() > 0) {
        uint64 length = 0;
        std::unique_ptr<char[]> structure(field->AllocateStructureBufffer(length));
        if (structure) bytes.assign(structure.get(), static_cast<size_t>(length));
    } else {
        bytes = FieldContentAsUTF8(field->GetFormattedContent());
    }
    if (bytes.empty()) {
        call.SetResult(PMString());
        return;
    }
    ParsedXMLDocument document(xml.get(), bytes.data(), bytes.size());
    K2Vector<PMString> results;
    PMString error;
    if (!xml->Evaluate(document.Get(), call.Param(1), results, error)) throw TBError(1, error);
    PMString joined;
    for (size_t i = 0; i < results.size(); ++i) {
        if (i > 0) joined.Append(separator);
        joined.Append(results[i]);
    }
    call.SetResult(Untranslatable(joined));
}

// A plain file name: no separators, "..", quotes or control characters.
bool IsPlainCommandFileName(const PMString& name)
{
    const std::u16string& units = name.Units();
    if (units.empty() || units.find(u"..") != std::u16string::npos) return false;
    for (const char16_t unit : units)
        if (unit < 0x20 || unit == 0x7F || unit == u'/' || unit == u'\\' || unit == u':' || unit == u'"' ||
            unit == u'\'' || unit == 0x2028 || unit == 0x2029)
            return false;
    return true;
}

void RefuseUnplainName(const PMString& name)
{
    PMString message(Untranslatable("The file name '"));
    message.Append(name);
    message.Append(Untranslatable("' is not a plain name of the data source's folder"));
    throw TBError(1, Untranslatable(message));
}

// The stylesheet's bytes, read once per parser from the data source's XSLT folder; nil
// when it cannot be read whole.
const std::string* Stylesheet(const TBCommandCall& call)
{
    TBEmbeddedCommandParser& parser = call.fParser;
    const PMString& name = call.Param(1);
    TBOutsideDataState& state = parser.GetOutsideData();
    if (const std::string* cached = state.FindStylesheet(name)) return cached;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    ITBProject* project = parser.GetProject();
    if (!manager || !project) return nullptr;
    if (!IsPlainCommandFileName(name)) RefuseUnplainName(name);
    PMString path;
    manager->GetPathToFolder(project->GetProjectName(), ITBProjectManager::eXSLTFolder, &path, nullptr);
    Utils<ITBFileUtils> files;
    files->BuildPath(name, path);
    IDFile file;
    std::error_code error;
    if (!files->DoesFileExist(path, &file) || !std::filesystem::is_regular_file(file.GetPath(), error))
        throw TBError(kTBFileNotFoundErr, path);
    std::ifstream in(file.GetPath(), std::ios::binary);
    if (!in) throw TBError(kTBFileNotFoundErr, path);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return nullptr;
    return &state.AddStylesheet(name, std::move(bytes));
}

void HandleAPPLYXSLT(const TBCommandCall& call)
{
    ITBField* field = FieldForXML(call);
    InterfacePtr<ITBXPathUtils> xml(QueryXMLModule());
    const std::string bytes = FieldContentAsUTF8(field->GetFormattedContent());
    ParsedXMLDocument document(xml.get(), bytes.data(), bytes.size());
    const std::string* stylesheet = Stylesheet(call);
    if (!stylesheet) {
        call.SetResult(PMString());
        return;
    }
    PMString output;
    PMString error;
    if (!xml->ApplyStylesheet(document.Get(), stylesheet->data(), static_cast<int32>(stylesheet->size()), output,
                              error)) {
        call.SetResult(Untranslatable(error));
        return;
    }
    call.SetResult(Untranslatable(output));
}

// ---- Scripts

// A result that is not text, as the host writes such a value.
PMString ScriptResultAsText(const ScriptData& value)
{
    PMString text;
    switch (value.GetType()) {
        case ScriptData::kBoolean:
            return Untranslatable(value.GetBoolean() ? "true" : "false");
        case ScriptData::kInt32:
            text.AppendNumber(value.GetInt32());
            return text;
        case ScriptData::kDouble: {
            char digits[64];
            std::snprintf(digits, sizeof digits, "%.15g", value.GetDouble());
            return Untranslatable(digits);
        }
        case ScriptData::kString:
            return value.GetPMString();
        default:
            return PMString();
    }
}

void ReadyScriptEngine(TBEmbeddedCommandParser& parser, IScriptEngineUtils* engines)
{
    TBOutsideDataState& state = parser.GetOutsideData();
    if (state.fScriptEngineReady) return;
    engines->CreateEngine(TBModuleCommands::kEngineName);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    ITBProject* project = parser.GetProject();
    if (!manager || !project) throw TBError(__FILE__, __LINE__);
    PMString path;
    IDFile folder;
    manager->GetPathToFolder(project->GetProjectName(), ITBProjectManager::eScriptsFolder, &path, &folder);
    if (folder.IsEmpty()) FileUtils::PMStringToIDFile(path, folder);
    const ErrorCode code = engines->SetEngineScriptFolder(TBModuleCommands::kEngineName, folder);
    if (code != kSuccess) throw TBError(code);
    state.fScriptEngineReady = true;
}

PMString RecordAsScript(const TBCommandCall& call)
{
    PMString script(Untranslatable("var myRecord = {"));
    bool first = true;
    if (call.fRecord) {
        for (ITBField* field : *call.fRecord) {
            if (!field || field->IsErroneous() || field->GetName() == call.fParser.GetFieldName()) continue;
            if (!first) script.Append(",");
            script.Append(TBModuleCommands::PrepareString(field->GetName()));
            script.Append(":");
            script.Append(TBModuleCommands::PrepareString(field->GetFormattedContent()));
            first = false;
        }
    }
    script.Append("};");
    script.AppendW(static_cast<textchar>(13));
    script.Append("#include \"");
    script.Append(call.Param(0));
    script.Append("\"");
    return Untranslatable(script);
}

void HandleCALLSCRIPT(const TBCommandCall& call)
{
    TBEmbeddedCommandParser& parser = call.fParser;
    if (parser.IsCollectingDependencies()) {
        call.SetResult(PMString());
        return;
    }
    // The name is written into the script text: one that is not a plain file name could
    // end the directive and add code of its own, or reach outside the Scripts folder.
    if (!IsPlainCommandFileName(call.Param(0))) RefuseUnplainName(call.Param(0));
    Utils<IScriptEngineUtils> engines;
    if (!engines) throw TBError(__FILE__, __LINE__);
    ReadyScriptEngine(parser, engines.get());
    const PMString script = RecordAsScript(call);
    ScriptData result;
    PMString error;
    const ErrorCode code = engines->RunScriptInEngine(TBModuleCommands::kEngineName, ScriptData::String(script), {},
                                                      result, error, kFalse, kFalse, 0x65537255, PMString());
    if (code != kSuccess) {
        PMString message(error);
        message.Append("\r\n");
        message.Append(script);
        throw TBError(1, Untranslatable(message));
    }
    call.SetResult(Untranslatable(ScriptResultAsText(result)));
}

}  // namespace

const PMString TBModuleCommands::kEngineName = Untranslatable("TBExtendScript");

PMString TBModuleCommands::PrepareString(const PMString& text)
{
    std::u16string out;
    out.reserve(text.Units().size() + 2);
    out.push_back(u'"');
    for (const char16_t unit : text.Units()) {
        switch (unit) {
            case u'\t':
                out += u"\\t";
                break;
            // A raw line break ends a string literal: U+2029 as much as the others.
            case u'\n':
            case u'\r':
            case 0x2028:
            case 0x2029:
                out += u"\\r";
                break;
            case u'"':
            case u'\'':
            case u'?':
                out.push_back(u'\\');
                out.push_back(unit);
                break;
            case u'\\':
                out += u"\\\\";
                break;
            // Written as an escape: the script text holds no character that could end it early.
            case u'\0':
                out += u"\\u0000";
                break;
            default:
                out.push_back(unit);
        }
    }
    out.push_back(u'"');
    return Untranslatable(PMString(std::u16string_view(out)));
}

void TBModuleCommands::Register(TBCommandHandler* table)
{
    table[74] = &HandleCALLSCRIPT;
    table[87] = &HandleEVALUATEXPATH;
    table[88] = &HandleAPPLYXSLT;
    table[89] = &HandleSQL;
}
