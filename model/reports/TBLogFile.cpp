#include "TBLogFile.h"

#include "ITBPreferences.h"
#include "ITBXMLNode.h"
#include "TBID.h"
#include "TBOpenURLInBrowser.h"
#include "TBUntranslatable.h"

#include "base/FileUtils.h"
#include "base/GlobalTime.h"
#include "base/IDFile.h"
#include "base/URI.h"
#include "session/ISession.h"

#include <filesystem>
#include "objectmodel/ObjectModel.h"

namespace {

constexpr const char* kVersion = "17.0.0.20211027(24841)";

bool IsXMLCharacter(textchar unit)
{
    // Surrogates pass: pairs stand for characters above U+FFFF, which XML allows.
    if (unit == 0x9 || unit == 0xA || unit == 0xD) return true;
    if (unit < 0x20) return false;
    return unit != 0xFFFE && unit != 0xFFFF;
}

}  // namespace

TBLogFile::TBLogFile(const PMString& title) : fTitle(title), fXSLTFileName(Untranslatable("xslt.xml"))
{
    PMString shownTitle(title);
    if (shownTitle.IsTranslatable()) shownTitle.Translate();

    InterfacePtr<ITBXMLParser> document(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
    if (!document) return;
    ITBXMLNode* privateRoot = document->ResetRoot();
    if (!privateRoot) return;
    ITBXMLNode* root = privateRoot->GetUniqueChildNode(Untranslatable("tabrova"), kTrue);
    if (!root) return;

    PMString dateTime;
    GetDateTimeString(dateTime);
    root->SetAttribute(Untranslatable("datetime"), dateTime);
    PMString cleanTitle;
    StripInvalid(shownTitle, cleanTitle);
    root->SetAttribute(Untranslatable("title"), cleanTitle);
    root->SetAttribute(Untranslatable("version"), Untranslatable(kVersion));
    fDocument = document;
    fRoot = root;
}

ITBXMLNode* TBLogFile::CurrentCollection()
{
    if (!fEntries && fRoot) fEntries = fRoot->GetUniqueChildNode(Untranslatable("logentries"), kTrue);
    return fEntries;
}

ITBXMLNode* TBLogFile::NewEntry(ITBXMLNode* parent)
{
    ITBXMLNode* collection = CurrentCollection();
    if (!collection) return nullptr;
    ITBXMLNode* entry = (parent ? parent : collection)->NewChild(Untranslatable("entry"));
    fEntry = entry;
    SetAttribute(Untranslatable("index"), PMString::AsNumber(fNextIndex++), entry);
    return entry;
}

ITBXMLNode* TBLogFile::NewEntriesCollection(ITBXMLNode* parent)
{
    if (!fRoot) return nullptr;
    ITBXMLNode* collection = (parent ? parent : fRoot)->NewChild(Untranslatable("logentries"));
    fEntries = collection;
    fEntry = collection;
    return collection;
}

ITBXMLNode* TBLogFile::AppendPair(const PMString& key, const PMString& value)
{
    if (!fRoot || !fEntries || !fEntry) return nullptr;
    ITBXMLNode* pair = fEntry->NewChild(Untranslatable("keyvalue"));
    PMString shownKey(key), shownValue(value);
    if (shownKey.IsTranslatable()) shownKey.Translate();
    if (shownValue.IsTranslatable()) shownValue.Translate();
    // A character XML cannot carry would make the whole file unreadable.
    SetAttribute(Untranslatable("key"), shownKey, pair);
    SetAttribute(Untranslatable("value"), shownValue, pair);
    return pair;
}

ITBXMLNode* TBLogFile::AppendToEntry(const char* key, const PMString& value)
{
    return AppendPair(Untranslatable(key ? key : ""), value);
}

ITBXMLNode* TBLogFile::AppendToEntry(const PMString& key, const PMString& value)
{
    return AppendPair(key, value);
}

ITBXMLNode* TBLogFile::AppendToEntry(const PMString& key, int32 value)
{
    return AppendPair(key, Untranslatable(PMString::AsNumber(value)));
}

void TBLogFile::SetAttribute(const PMString& name, const PMString& value, ITBXMLNode* node)
{
    if (!fRoot || !fEntries) return;
    PMString clean;
    StripInvalid(value, clean);
    (node ? node : fEntries)->SetAttribute(name, clean, PMString::kDontTranslateDuringCall);
}

void TBLogFile::SetAttribute(const char* name, const char* value, ITBXMLNode* node)
{
    SetAttribute(Untranslatable(name ? name : ""), Untranslatable(value ? value : ""), node);
}

void TBLogFile::SetAttribute(const char* name, const PMString& value, ITBXMLNode* node)
{
    SetAttribute(Untranslatable(name ? name : ""), value, node);
}

bool16 TBLogFile::Write(const IDFile& file, bool16 withStylesheet, bool16 content)
{
    PMString error;
    return Write(file, withStylesheet, content, error);
}

bool16 TBLogFile::Write(const IDFile& file, bool16 withStylesheet, bool16 content, PMString& error)
{
    if (fFormat == kExcel) return WriteExcel(file, error);
    if (fFormat == kCSV) return WriteCSV(file, error);
    return WriteXML(file, withStylesheet, content);
}

bool16 TBLogFile::WriteXML(const IDFile& file, bool16 withStylesheet, bool16 content)
{
    if (!fDocument) return kFalse;
    if (!withStylesheet) return fDocument->WriteToFile(file);
    PMString instructions = Untranslatable("<?xml-stylesheet type=\"text/xsl\" href=\"");
    instructions.Append(fXSLTFileName);
    instructions.Append("\"?>");
    return fDocument->WriteToFileWithIntructions(file, instructions, content);
}

bool16 TBLogFile::WriteToWorkspaceReportsFolder(const PMString& name)
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    IDFile workspace;
    if (!preferences || !FileUtils::PMStringToIDFile(preferences->GetProjectHome(), workspace)) return kFalse;
    // The name is a file name of the caller's, never a path.
    const std::filesystem::path fileName = std::filesystem::path(name.GetUTF8String()).filename();
    if (fileName.empty() || fileName == "." || fileName == "..") return kFalse;
    const std::filesystem::path folder = workspace.GetPath() / "Reports";
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    if (failed) return kFalse;
    const IDFile file(folder / fileName);
    // Shown in the browser, the XML is read through the stylesheet beside it.
    bool16 withStylesheet = kFalse;
    if (fFormat == kBrowser) {
        const std::filesystem::path sheetName = std::filesystem::path(fXSLTFileName.GetUTF8String()).filename();
        if (!sheetName.empty() && sheetName != "." && sheetName != ".." && sheetName != fileName) {
            if (!WriteStylesheet(IDFile(folder / sheetName))) return kFalse;
            withStylesheet = kTrue;
        }
    }
    if (!Write(file, withStylesheet, kTrue)) return kFalse;
    fWrittenFile = file;
    return kTrue;
}

void TBLogFile::OpenInBrowser()
{
    if (!fWrittenFile.HasPath()) return;
    OpenURLInBrowser(PMString(URI::FromFile(fWrittenFile).GetURI(), PMString::kDontTranslateDuringCall));
}

void TBLogFile::GetDateTimeString(PMString& text)
{
    GlobalTime now;
    now.CurrentTime();
    PMString date;
    PMString time;
    now.DateToString(date);
    now.TimeToString(time);
    text = date;
    text.Append(", ");
    text.Append(time);
    text.SetTranslatable(kFalse);
}

void TBLogFile::StripInvalid(const PMString& in, PMString& out)
{
    for (int32 i = 0; i < in.CharCount(); ++i) {
        if (IsXMLCharacter(in[i])) out.AppendW(in[i]);
    }
    out.SetTranslatable(kFalse);
}
