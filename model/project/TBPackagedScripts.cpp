/*
 * Keeps a record, in the data folder, of the scripts that came with a package, and tells from it
 * how a given script may run. Found lists the files with their digests and Write stores them with
 * one access for all; later Read brings the entries back, and AccessOf and Confined hash the files
 * anew and compare. Name and digest must both match: a script edited since no longer counts as the
 * packaged one. An absent record and an unreadable one are kept apart, as they lead to opposite
 * answers.
 */
#include "TBPackagedScripts.h"

#include "ITBUtils.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBID.h"
#include "TBUntranslatable.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Write and Read both depend on these names. With another file name, records already written would
// seem absent; with another root name, unreadable; with another child name, empty.
constexpr char kPackagedScriptsRecordName[] = "PackagedScripts.xml";
constexpr char kPackagedScriptsRootName[] = "packagedscripts";
constexpr char kPackagedScriptName[] = "script";

// File names and digests are data, not string keys, so they are marked to be left untranslated.
PMString RecordText(const std::string& text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// The SHA-256 of the file's bytes; empty when it cannot be read.
std::string ScriptDigestOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return {};
    Utils<ITBUtils> utils;
    return utils ? utils->SHA256Encode(bytes) : std::string();
}

// `script`'s path inside `folder`, "/"-separated; empty when it lies outside.
std::string ScriptNameInside(const fs::path& folder, const fs::path& script)
{
    std::error_code error;
    // Links and dot parts are resolved on both sides first, so a script is placed by where it
    // really lies. The path need not exist to its end.
    const fs::path base = fs::weakly_canonical(folder, error);
    if (error) return {};
    const fs::path file = fs::weakly_canonical(script, error);
    if (error) return {};
    const fs::path relative = file.lexically_relative(base);
    // With the folder /a/scripts, /a/scripts/sub/x.js gives "sub/x.js", while /a/other/x.js gives
    // "../other/x.js", whose first part shows it lies outside. The path is empty where the two
    // share no root.
    if (relative.empty() || *relative.begin() == "..") return {};
    return relative.generic_string();
}

InterfacePtr<ITBXMLParser> NewRecordParser()
{
    return InterfacePtr<ITBXMLParser>(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
}

}  // namespace

TBPackagedScripts TBPackagedScripts::Found(const fs::path& scriptsFolder)
{
    TBPackagedScripts found;
    std::error_code error;
    // The status is of the path itself, so a link to a folder is not a directory here and yields
    // no entries.
    if (!fs::is_directory(fs::symlink_status(scriptsFolder, error))) return found;
    for (fs::recursive_directory_iterator entry(scriptsFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        // An error from this test is overwritten by the increment that follows, so it skips one
        // entry without ending the walk.
        if (!entry->is_regular_file(error)) continue;
        // The name has the "/"-separated form that ScriptNameInside gives, which AccessOf needs to
        // match them. The false is a placeholder: Write takes the access from its argument.
        found.fEntries.push_back(
            {entry->path().lexically_relative(scriptsFolder).generic_string(), ScriptDigestOf(entry->path()), false});
    }
    // Directory order is unspecified; sorting gives the same names and record for the same files.
    std::sort(found.fEntries.begin(), found.fEntries.end(),
              [](const Entry& a, const Entry& b) { return a.fName < b.fName; });
    return found;
}

std::vector<std::string> TBPackagedScripts::Names() const
{
    std::vector<std::string> names;
    for (const Entry& entry : fEntries) names.push_back(entry.fName);
    return names;
}

fs::path TBPackagedScripts::RecordFile(const fs::path& dataFolder)
{
    return dataFolder / kPackagedScriptsRecordName;
}

// False when no parser or node can be had or the file cannot be written. With no entries the
// record is still written, and AccessOf then treats it as an absent one.
bool TBPackagedScripts::Write(const fs::path& dataFolder, bool allowed) const
{
    InterfacePtr<ITBXMLParser> parser = NewRecordParser();
    if (!parser) return false;
    ITBXMLNode* root = parser->ResetRoot();
    ITBXMLNode* record = root ? root->NewChild(RecordText(kPackagedScriptsRootName)) : nullptr;
    if (!record) return false;
    for (const Entry& entry : fEntries) {
        ITBXMLNode* script = record->NewChild(RecordText(kPackagedScriptName));
        script->SetAttribute(RecordText("name"), RecordText(entry.fName));
        script->SetAttribute(RecordText("digest"), RecordText(entry.fDigest));
        script->SetAttribute(RecordText("access"), RecordText(allowed ? "system" : "confined"));
    }
    return parser->WriteToFile(IDFile(RecordFile(dataFolder))) != kFalse;
}

std::vector<TBPackagedScripts::Entry> TBPackagedScripts::Read(const fs::path& dataFolder)
{
    std::vector<Entry> entries;
    const fs::path file = RecordFile(dataFolder);
    std::error_code error;
    // A link whose target is gone still exists by its own status, so it goes on to the parser and
    // counts as unreadable, not as absent.
    if (!fs::exists(fs::symlink_status(file, error))) return entries;
    InterfacePtr<ITBXMLParser> parser = NewRecordParser();
    // A record that cannot be read allows nothing: every script it might name stays confined.
    const Entry unreadable{"", "", false};
    if (!parser || !parser->ParseFile(IDFile(file), 0, nullptr, kFalse, nullptr)) return {unreadable};
    ITBXMLNode* record = parser->GetRootNode()
                             ? parser->GetRootNode()->GetUniqueChildNode(RecordText(kPackagedScriptsRootName), kFalse)
                             : nullptr;
    if (!record) return {unreadable};
    for (int32 i = 0; i < record->NoOfChildren(RecordText(kPackagedScriptName)); ++i) {
        const ITBXMLNode* script = record->GetNthChild(i, RecordText(kPackagedScriptName));
        PMString name, digest, access;
        script->GetAttributeValueByName(RecordText("name"), name);
        script->GetAttributeValueByName(RecordText("digest"), digest);
        script->GetAttributeValueByName(RecordText("access"), access);
        // Only the exact word Write stores for allowed scripts allows one; any other text reads as
        // confined.
        entries.push_back({name.GetUTF8String(), digest.GetUTF8String(), access.GetUTF8String() == "system"});
    }
    return entries;
}

TBPackagedScripts::Access TBPackagedScripts::AccessOf(const fs::path& dataFolder, const fs::path& scriptsFolder,
                                                      const fs::path& script)
{
    const std::vector<Entry> entries = Read(dataFolder);
    // No entries means nothing is known to be packaged, so neither the script's path nor its bytes
    // are looked at.
    if (entries.empty()) return kWorkspaceOwn;
    const std::string name = ScriptNameInside(scriptsFolder, script);
    if (name.empty()) return kWorkspaceOwn;
    const std::string digest = ScriptDigestOf(script);
    for (const Entry& entry : entries) {
        // The nameless entry is Read's mark of an unreadable record; it confines any script inside
        // the folder, before digests are compared.
        if (entry.fName.empty()) return kConfined;
        if (entry.fName != name) continue;
        // Say "a.js" was recorded with digest D and access "system": with D it is allowed, but
        // after an edit its digest differs and it is the workspace's own.
        if (entry.fDigest != digest) return kWorkspaceOwn;
        return entry.fAllowed ? kAllowed : kConfined;
    }
    return kWorkspaceOwn;
}

std::vector<std::string> TBPackagedScripts::Confined(const fs::path& dataFolder, const fs::path& scriptsFolder)
{
    std::vector<std::string> names;
    // Read's nameless mark has no script to list and is passed over. A file changed since the
    // record was written no longer has its digest, so it is left out, as AccessOf would not
    // confine it either.
    for (const Entry& entry : Read(dataFolder))
        if (!entry.fName.empty() && !entry.fAllowed && ScriptDigestOf(scriptsFolder / entry.fName) == entry.fDigest)
            names.push_back(entry.fName);
    return names;
}

bool TBPackagedScripts::FirstToldOf(const fs::path& dataFolder)
{
    // The set lives as long as the process and is shared by all callers, hence the lock.
    static std::mutex guard;
    static std::set<std::string> told;
    const std::lock_guard<std::mutex> lock(guard);
    // insert() reports true only for a path not yet in the set. Normalised by text alone, "/w/./p"
    // and "/w/p" are one folder, told of once.
    return told.insert(dataFolder.lexically_normal().string()).second;
}
