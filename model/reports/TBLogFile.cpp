/*
 * Builds a report as an XML tree, saves it and opens the result for the user. Entries and
 * key/value pairs go under a current collection that is made on demand, and the text passes
 * through translation and StripInvalid on its way into attributes. Write picks XML, CSV or Excel
 * by fFormat. File names are made safe and placed in the workspace's reports folder by
 * ReportsFile. A successful write there sets fWrittenFile, which the argument-free open calls for
 * the browser, Excel and text depend on, so writing has to come first.
 */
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
#include "session/ISessionEnvironment.h"

#include "objectmodel/ObjectModel.h"

#include <filesystem>
#include <fstream>

namespace {

constexpr const char* kVersion = "17.0.0.20211027(24841)";
constexpr const char* kReportsFolderName = "Tabrova Zodi Reports";

PMString HTMLName(const PMString& title)
{
    PMString name(title);
    name.Append(".html");
    name.SetTranslatable(kFalse);
    return name;
}

// A "?" in a file name would start the URL's query.
PMString BrowserURL(const IDFile& file)
{
    // With this, "a?b.xml" is requested as "a%3Fb.xml" and the browser does not take "b.xml" for a
    // query.
    std::string url = URI::FromFile(file).GetURI();
    std::string escaped;
    for (char c : url) {
        if (c == '?')
            escaped += "%3F";
        else
            escaped += c;
    }
    return PMString(escaped, PMString::kDontTranslateDuringCall);
}

bool IsXMLCharacter(textchar unit)
{
    // Surrogates pass: pairs stand for characters above U+FFFF, which XML allows.
    if (unit == 0x9 || unit == 0xA || unit == 0xD) return true;
    // Of the control characters below the space only the three above are kept: 0xB is refused,
    // 0x20 passes.
    if (unit < 0x20) return false;
    return unit != 0xFFFE && unit != 0xFFFF;
}

}  // namespace

TBLogFile::TBLogFile(const PMString& title) : fTitle(title), fXSLTFileName(Untranslatable("xslt.xml"))
{
    // Translation works in place, so it is done on a copy; fTitle keeps the title as given, and
    // the HTML page's name is derived from that.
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
    // Both members are set only once the root is complete. An early return above leaves them null
    // together, which is the state the other methods test for.
    fDocument = document;
    fRoot = root;
}

ITBXMLNode* TBLogFile::CurrentCollection()
{
    if (!fEntries && fRoot) fEntries = fRoot->GetUniqueChildNode(Untranslatable("logentries"), kTrue);
    return fEntries;
}

// A parent nests the entry below another node; otherwise it joins the current collection. Either
// way it becomes the target of the next AppendToEntry calls.
ITBXMLNode* TBLogFile::NewEntry(ITBXMLNode* parent)
{
    ITBXMLNode* collection = CurrentCollection();
    if (!collection) return nullptr;
    ITBXMLNode* entry = (parent ? parent : collection)->NewChild(Untranslatable("entry"));
    fEntry = entry;
    // Numbering starts at 1 and runs on across collections and nested entries: after entries 1 and
    // 2, the first entry of a new collection is 3.
    SetAttribute(Untranslatable("index"), PMString::AsNumber(fNextIndex++), entry);
    return entry;
}

ITBXMLNode* TBLogFile::NewEntriesCollection(ITBXMLNode* parent)
{
    if (!fRoot) return nullptr;
    ITBXMLNode* collection = (parent ? parent : fRoot)->NewChild(Untranslatable("logentries"));
    fEntries = collection;
    // Until NewEntry is called, pairs are added to the collection node itself, so a collection can
    // carry pairs of its own.
    fEntry = collection;
    return collection;
}

ITBXMLNode* TBLogFile::AppendPair(const PMString& key, const PMString& value)
{
    // A pair needs an entry or collection to hang on; before the first one it is dropped and null
    // is returned.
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
    // A null node means the current collection, so nothing is set before a collection exists, even
    // when a node is given.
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
    // Formats other than these two fall through to XML. That path leaves the error text untouched,
    // and the stylesheet arguments matter to it alone.
    if (fFormat == kExcel) return WriteExcel(file, error);
    if (fFormat == kCSV) return WriteCSV(file, error);
    return WriteXML(file, withStylesheet, content);
}

bool16 TBLogFile::WriteXML(const IDFile& file, bool16 withStylesheet, bool16 content)
{
    if (!fDocument) return kFalse;
    if (!withStylesheet) return fDocument->WriteToFile(file);
    // With the default name the reference is relative, so a browser looks for xslt.xml beside the
    // report; that is why both are written into the same folder.
    PMString instructions = Untranslatable("<?xml-stylesheet type=\"text/xsl\" href=\"");
    instructions.Append(fXSLTFileName);
    instructions.Append("\"?>");
    return fDocument->WriteToFileWithIntructions(file, instructions, content);
}

bool16 TBLogFile::IsServerEdition()
{
    InterfacePtr<ISessionEnvironment> environment(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT);
    // The low byte is masked off so that only the feature set is compared, whatever those lower
    // bits hold.
    return environment && (environment->GetLocaleFeatureSet() & ~0xFF) == ISessionEnvironment::kServerFeatureSet;
}

bool16 TBLogFile::GetReportsFolder(IDFile& folder)
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    IDFile workspace;
    if (!preferences || !FileUtils::PMStringToIDFile(preferences->GetProjectHome(), workspace) || !workspace.HasPath())
        return kFalse;
    folder = IDFile(workspace.GetPath() / kReportsFolderName);
    return kTrue;
}

PMString TBLogFile::SafeFileName(const PMString& name)
{
    // A title with a path in it ("folder:leaf", "../x") names its last part only.
    int32 start = 0;
    for (int32 i = 0; i < name.CharCount(); ++i) {
        const textchar unit = name[i];
        // Each separator moves the start on, so the last one wins: "a/b:c?.xml" becomes "c?.xml".
        // A name ending in a separator leaves nothing, which ReportsFile refuses. Of "..", only
        // the first dot changes, giving "_.".
        if (unit == '/' || unit == '\\' || unit == ':') start = i + 1;
    }
    PMString safe;
    for (int32 i = start; i < name.CharCount(); ++i) {
        const textchar unit = name[i];
        // A leading dot would hide the file, and "." or ".." would name a folder.
        if (unit < 0x20 || unit == 0x7F || (i == start && unit == '.'))
            safe.AppendW(textchar('_'));
        else
            safe.AppendW(unit);
    }
    safe.SetTranslatable(kFalse);
    return safe;
}

bool16 TBLogFile::ReportsFile(const PMString& name, IDFile& file)
{
    IDFile folder;
    if (!GetReportsFolder(folder)) return kFalse;
    PMString shown(name);
    // Translation comes before the name is made safe, because the translated text may bring in
    // separators of its own.
    if (shown.IsTranslatable()) shown.Translate();
    const PMString safe = SafeFileName(shown);
    if (safe.IsEmpty()) return kFalse;
    file = IDFile(folder.GetPath() / std::filesystem::path(safe.GetUTF8String()));
    return kTrue;
}

bool16 TBLogFile::WriteIntoReportsFolder(const PMString& name, bool16 withStylesheet)
{
    // Cleared first and set again only at the very end, so after a failure the open calls do
    // nothing instead of showing an older report.
    fWrittenFile = IDFile();
    IDFile file;
    if (!ReportsFile(name, file)) return kFalse;
    std::error_code failed;
    std::filesystem::create_directories(file.GetPath().parent_path(), failed);
    if (failed) return kFalse;
    // The report never takes the place of the stylesheet its XML names.
    IDFile sheet;
    // If the stylesheet name gives a usable path, the report must differ from it: a report called
    // "xslt.xml" is refused under the default name. If it gives none, only a caller who wants the
    // sheet written fails.
    if (ReportsFile(fXSLTFileName, sheet) ? sheet.GetPath() == file.GetPath() : withStylesheet) return kFalse;
    // The XML names its stylesheet even in the basic variant; withStylesheet decides only whether
    // the sheet is written too. If that second write fails, the report stays on disk but is not
    // remembered as written.
    if (!Write(file, kTrue, kTrue)) return kFalse;
    if (withStylesheet && !WriteXSLTToWorkspaceReportsFolder()) return kFalse;
    fWrittenFile = file;
    return kTrue;
}

bool16 TBLogFile::WriteToWorkspaceReportsFolder(const PMString& name)
{
    return WriteIntoReportsFolder(name, kTrue);
}

bool16 TBLogFile::WriteToWorkspaceReportsFolderBasic(const PMString& name)
{
    return WriteIntoReportsFolder(name, kFalse);
}

bool16 TBLogFile::WriteNamedStylesheet(const std::string& text)
{
    IDFile file;
    if (!ReportsFile(fXSLTFileName, file)) return kFalse;
    return WriteStylesheet(file, text);
}

bool16 TBLogFile::WriteXSLTToWorkspaceReportsFolder()
{
    return WriteNamedStylesheet(GetStylesheetText());
}

bool16 TBLogFile::WriteXSLT2ToWorkspaceReportsFolder()
{
    return WriteNamedStylesheet(GetStylesheet2Text());
}

bool16 TBLogFile::WriteHTMLToWorkspaceReportsFolder(const char* html)
{
    IDFile file;
    if (!html || IsServerEdition() || !ReportsFile(HTMLName(fTitle), file)) return kFalse;
    std::error_code failed;
    std::filesystem::create_directories(file.GetPath().parent_path(), failed);
    if (failed) return kFalse;
    // Written beside and moved over: a failed write leaves the page that was there.
    std::filesystem::path scratch = file.GetPath();
    // The scratch file sits in the same folder ("Links.html.new" for "Links.html"), so the rename
    // stays within one file system.
    scratch += ".new";
    {
        // The inner block closes the stream before the rename, since Windows may refuse to move a
        // file that is still open.
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        out << html;
        // Buffered write errors may surface only at the flush, so this is tested before the old
        // page is replaced.
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(scratch, failed);
            return kFalse;
        }
    }
    std::filesystem::rename(scratch, file.GetPath(), failed);
    if (failed) {
        std::filesystem::remove(scratch, failed);
        return kFalse;
    }
    return kTrue;
}

void TBLogFile::OpenInBrowser(const IDFile& xml, const IDFile& stylesheet, const IDFile& html)
{
    // When the transformation fails, the XML itself is opened and the browser is left to apply the
    // stylesheet it names.
    const IDFile& shown = Transform(xml, stylesheet, html) ? html : xml;
    OpenURLInBrowser(BrowserURL(shown));
}

void TBLogFile::OpenInBrowser()
{
    if (IsServerEdition() || !fWrittenFile.HasPath()) return;
    IDFile stylesheet, html;
    if (!ReportsFile(fXSLTFileName, stylesheet) || !ReportsFile(HTMLName(fTitle), html)) return;
    OpenInBrowser(fWrittenFile, stylesheet, html);
}

// This form works from the names given and ignores fWrittenFile, so it can show a report that
// another log object wrote.
void TBLogFile::OpenInBrowser(const PMString& xmlName, const PMString& stylesheetName, const PMString& htmlName)
{
    if (IsServerEdition() || xmlName.IsEmpty()) return;
    IDFile xml, stylesheet, html;
    if (!ReportsFile(xmlName, xml) || !ReportsFile(stylesheetName, stylesheet) || !ReportsFile(htmlName, html)) return;
    OpenInBrowser(xml, stylesheet, html);
}

void TBLogFile::OpenHTMLInBrowser()
{
    IDFile html;
    // The name is built just as WriteHTMLToWorkspaceReportsFolder builds it; the two must stay in
    // step, or the page written would not be the page opened.
    if (IsServerEdition() || !ReportsFile(HTMLName(fTitle), html)) return;
    OpenURLInBrowser(BrowserURL(html));
}

// Should follow the format given to SetOutputFormat before writing, since the choice rests on
// fFormat and not on the file's contents.
void TBLogFile::OpenFileWithApp()
{
    switch (fFormat) {
        case kBrowser:
            OpenInBrowser();
            break;
        case kXML:
            OpenInText();
            break;
        case kExcel:
        case kCSV:
            OpenInExcel();
            break;
        default:
            break;
    }
}

void TBLogFile::OpenInExcel()
{
    if (IsServerEdition() || !fWrittenFile.HasPath()) return;
    // CSV reports come this way too, so the "xlsx" passed here selects the application and need
    // not match the file's own extension.
    OpenApplicationFile(FileUtils::SysFileToPMString(fWrittenFile), Untranslatable("xlsx"), kTrue);
}

void TBLogFile::OpenInText()
{
    if (IsServerEdition() || !fWrittenFile.HasPath()) return;
    OpenApplicationFile(FileUtils::SysFileToPMString(fWrittenFile), Untranslatable("txt"), kTrue);
}

void TBLogFile::OpenApplicationFile(const PMString& path, const PMString& extension, bool16 editor)
{
    __OpenAppFile(path, extension, editor);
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
    // Characters are added to whatever out already holds, so callers pass an empty string. For
    // example, "a", 0xB, "b" comes out as "ab", with nothing put in place of the dropped
    // character.
    for (int32 i = 0; i < in.CharCount(); ++i) {
        if (IsXMLCharacter(in[i])) out.AppendW(in[i]);
    }
    out.SetTranslatable(kFalse);
}
