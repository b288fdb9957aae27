// The folder store of the formatting rules manager: rule files in storages of the
// workspace's rule folder, read through a cache that a file's modification time keeps honest.

#include "TBFormattingRulesMgr.h"
#include "TBRuleFolderText.h"

#include "ITBFileUtils.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBPreferences.h"
#include "ITBRuleData.h"
#include "TBError.h"

#include "base/FileReplacer.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IDocument.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/IWideStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

// Every storage lies below a folder of this name in the project home, so a different name here
// would make the rule files already on disk unreachable.
const char* const TBFormattingRulesMgr::fFormattingRuleFolderName = "Formatting Rules";
// The first bytes of each rule file. Reader and writer both size it through kMarkerLength, so the
// text and that constant have to change together. A changed marker also makes existing files fail
// the comparison in F_QueryRuleByName.
const char* const TBFormattingRulesMgr::fFileRuleMarkerString = "tbformattingruleV1";

// What one stat call tells of a rule file: a file rewritten in place changes its time or
// size, one put in its place its inode.
struct TBFormattingRulesMgr::RuleFileStamp {
    // Seconds and nanoseconds are kept apart so that two saves within the same second still give
    // different stamps where the file system records the finer part.
    int64 fSeconds = 0;
    int64 fNanoseconds = 0;
    int64 fSize = 0;
    // An inode number is unique only within its device, so the two are compared together. A file
    // moved over the old one, as WriteRuleFile does, shows up here even if time and size happen to
    // agree.
    uint64 fInode = 0;
    uint64 fDevice = 0;

    // False when there is no regular file at the path.
    bool Take(const char* path)
    {
        // The keyword struct is needed because stat names both the type and the function.
        struct stat status {};
        // On failure the members keep what they held, so a caller may compare the stamp only after
        // Take returned true.
        if (::stat(path, &status) != 0 || !S_ISREG(status.st_mode)) return false;
        fSeconds = status.st_mtim.tv_sec;
        fNanoseconds = status.st_mtim.tv_nsec;
        fSize = status.st_size;
        fInode = status.st_ino;
        fDevice = status.st_dev;
        return true;
    }
    // Compares all five members. One difference is enough for F_QueryRuleByName to drop the cached
    // rule and read the file again.
    bool operator==(const RuleFileStamp&) const = default;
};

// One cached rule with the proof that it is still current: the exact path it came from and the
// stamp of that file. The entry holds its own reference, and each lookup hands out this same
// object, so a change made to it is seen by everyone holding the rule until the entry is replaced.
struct TBFormattingRulesMgr::RuleCacheEntry {
    std::string fPath;
    RuleFileStamp fStamp;
    InterfacePtr<ITBRuleData> fRule;
};

namespace {

// The array size used on both sides of the format. Including the zero byte makes the comparison
// exact: a file beginning "tbformattingruleV12" has '2' as its nineteenth byte where zero is
// expected, and is refused.
constexpr int32 kMarkerLength = 19;  // the marker's 18 characters and a zero byte

using TBRuleFolderText::Lowered;
using TBRuleFolderText::Message;
using TBRuleFolderText::PathOf;
using TBRuleFolderText::TextOf;

// A rule's file is one of its storage: a name that names a folder on the way (as "../x"
// would) resolves to no rule, and neither does one holding U+0000, where the file system
// would cut the name short and reach another rule's file.
bool NamesRuleFile(std::u16string_view name)
{
    // This test is looser than F_NameIsVald, which new names must pass: "a.b" gets through here
    // but is refused there. Its one purpose is to keep the built path inside the storage folder.
    if (name.empty() || name == u"." || name == u"..") return false;
    // The explicit length 3 makes the zero character part of the set. Without it the view would
    // end at that character and only the two slashes would be looked for.
    return name.find_first_of(std::u16string_view(u"/\\\0", 3)) == std::u16string_view::npos;
}

// Compares the files themselves and not the spelling of their paths, so "Card.rule" and
// "card.rule" are the same on a case-blind volume and different on a case-aware one. If either
// file is missing the answer is false, so callers need both on disk for a true result.
bool16 SameFile(const fs::path& a, const fs::path& b)
{
    std::error_code failed;
    return fs::exists(a, failed) && fs::exists(b, failed) && fs::equivalent(a, b, failed) ? kTrue : kFalse;
}

}  // namespace

PMString TBFormattingRulesMgr::FormattingRuleInvalidName(const WideString& name) const
{
    return Message("0x53500kTBFormattingRuleNameInvalidKey", PMString(name));
}

PMString TBFormattingRulesMgr::FormattingRuleAlreadyExistsError(const WideString& name) const
{
    return Message("0x53500kTBFormattingRuleExistsKey", PMString(name));
}

PMString TBFormattingRulesMgr::FailedToSaveFormatingRuleError(const WideString& name) const
{
    IDFile file;
    // The result is ignored because only the path is wanted for the message; after a failed save
    // there may be no file there. The path stays empty when the storage or the name cannot be
    // resolved.
    F_GetRuleFile(name, file, nullptr);
    return Message("0x53500kTBFormattingFailedToWriteKey", PMString(name), TextOf(file.GetPath()));
}

// A null storage means the one in use. The folder in the message is empty when the storage name
// itself was refused by GetRuleSetFolder.
PMString TBFormattingRulesMgr::FormattingRuleStorageNotAccessibleError(const PMString* storage) const
{
    return Message("0x53500kTBFormattingRuleFolderNotFoundKey", GetRuleSetFolder(storage));
}

// Used when a file cannot be opened or its name cannot belong to a rule. Content that was opened
// but is no rule gets NotAValidFormattingRuleError instead.
PMString TBFormattingRulesMgr::FailedToReadRuleFileError(const WideString& name) const
{
    return Message("0x53500kTBFailedToReeadFormattingRuleFileKey", PMString(name));
}

PMString TBFormattingRulesMgr::NotAValidFormattingRuleError(const WideString& name) const
{
    return Message("0x53500kTBFailedToReadBadFormattingRuleFileKey", PMString(name));
}

PMString TBFormattingRulesMgr::FailedToDeleteRuleFileError(const WideString& name) const
{
    IDFile file;
    F_GetRuleFile(name, file, nullptr);
    return Message("0x53500kTBFormattingFailedToDeleteKey", TextOf(file.GetPath()));
}

// Finds the folder that holds all storages, creating it if needed, so even a mere query can write
// to disk. It fails without preferences or a project home.
bool16 TBFormattingRulesMgr::GetFormattingRuleFolder(IDFile& folder) const
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    const PMString home = preferences ? preferences->GetProjectHome() : PMString();
    if (home.IsEmpty()) return kFalse;
    const fs::path home_ = PathOf(home);
    if (home_.empty()) return kFalse;
    const fs::path path = home_ / fFormattingRuleFolderName;
    std::error_code failed;
    // A failure here is not acted on: canonical overwrites the error code, and the directory test
    // at the end decides whether the folder is usable.
    fs::create_directories(path, failed);
    folder = IDFile(fs::canonical(path, failed));
    // canonical returns an empty path when it fails, so the plain path is put back before the
    // final test.
    if (failed) folder = IDFile(path);
    return fs::is_directory(folder.GetPath(), failed) ? kTrue : kFalse;
}

// Resolves a storage to its folder; null means the storage in use and an empty name means the rule
// folder itself. With home "/work" and storage "Spring" the result is "/work/Formatting
// Rules/Spring", with links resolved if it exists. A storage that does not exist still yields its
// path, so a non-empty answer is no proof of a folder; F_StorageAccessible checks that. The
// resolved folder is left in the fFolder members, which other methods read afterwards.
PMString TBFormattingRulesMgr::GetRuleSetFolder(const PMString* storage) const
{
    InterfacePtr<ITBFormattingRuleSetMgr> sets(this, IID_ITBFORMATTINGRULESETMGR);
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (!sets || !preferences) return PMString();
    const PMString name = storage ? *storage : sets->GetSetName();
    // A storage is one folder of the rule folder: a name that leads elsewhere (as "../x" from a
    // document someone sent) names no storage, so nothing outside the rule folder is listed,
    // written or deleted.
    const std::string storageName = name.GetUTF8String();
    // The length 4 counts the zero character into the refused set. The colon is refused as well,
    // as it is in rule names.
    if (storageName.find_first_of(std::string_view("/\\:\0", 4)) != std::string::npos || storageName == "." ||
        storageName == "..")
        return PMString();
    // Every lookup asks for the folder: resolving it again each time would cost more than
    // reading the cached rule, so it is kept while the workspace and storage stay.
    const PMString home = preferences->GetProjectHome();
    std::error_code failed;
    // The members are reused only if home and storage name are unchanged and the rule folder is
    // still there. If it was removed meanwhile, the code below makes it again.
    if (fFolderResolved && home.Units() == fFolderHome && name.Units() == fFolderStorage &&
        fs::is_directory(fRuleFolderPath, failed))
        return fFolderText;
    IDFile folder;
    if (!GetFormattingRuleFolder(folder)) return PMString();
    fs::path path = folder.GetPath();
    if (!name.IsEmpty()) path /= name.GetUTF8String();
    const fs::path resolved = fs::canonical(path, failed);
    // These members describe one folder together, so they are set in one go after the steps that
    // can return early. F_QueryRuleByName uses fFolderPathText and fFolderPath in the belief that
    // they match fFolderStorage.
    fFolderResolved = true;
    fFolderHome = home.Units();
    fFolderStorage = name.Units();
    fRuleFolderPath = folder.GetPath();
    // A storage folder that does not exist cannot be made canonical; its path as built is kept so
    // that messages can still name it.
    fFolderText = TextOf(failed ? path : resolved);
    fFolderPath = failed ? path : resolved;
    fFolderPathText = fFolderPath.string();
    return fFolderText;
}

// The members hold the folder last asked for, which need not be the storage in use: after "B" is
// listed while "A" is in use they describe "B". This check compares names without touching the
// disk, and on a mismatch the lookup takes the slow way, which resolves "A" again.
bool16 TBFormattingRulesMgr::F_FolderResolvedForStorageInUse() const
{
    if (!fFolderResolved) return kFalse;
    InterfacePtr<ITBFormattingRuleSetMgr> sets(this, IID_ITBFORMATTINGRULESETMGR);
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    return sets && preferences && sets->GetSetName().Units() == fFolderStorage &&
                   preferences->GetProjectHome().Units() == fFolderHome
               ? kTrue
               : kFalse;
}

bool16 TBFormattingRulesMgr::F_StorageAccessible(const PMString* storage) const
{
    const PMString folder = GetRuleSetFolder(storage);
    std::error_code failed;
    if (folder.IsEmpty()) return kFalse;
    return fs::is_directory(folder == fFolderText ? fFolderPath : PathOf(folder), failed) ? kTrue : kFalse;
}

// The throwing form for methods that turn a TBError into their error text at one place. It returns
// kTrue or does not return.
bool16 TBFormattingRulesMgr::F_StorageAccessible_THROW(const PMString* storage) const
{
    if (!F_StorageAccessible(storage)) throw TBError(kFailure, FormattingRuleStorageNotAccessibleError(storage), kTrue);
    return kTrue;
}

// Two answers in one: `file` is where the rule's file belongs, even if nothing is there yet, and
// the result says whether a regular file exists. Savers look at `file` alone, whereas the clash
// check and the delete need the result. `file` comes back empty when the storage or name is
// refused.
bool16 TBFormattingRulesMgr::F_GetRuleFile(const WideString& name, IDFile& file, const PMString* storage) const
{
    const PMString text = GetRuleSetFolder(storage);
    const fs::path folder = text.IsEmpty() ? fs::path() : text == fFolderText ? fFolderPath : PathOf(text);
    // No lookup, rename or delete reaches outside the storage.
    file =
        folder.empty() || !NamesRuleFile(name.Units()) ? IDFile() : IDFile(folder / (name.GetUTF8String() + ".rule"));
    if (file.IsEmpty()) return kFalse;
    std::error_code failed;
    return fs::is_regular_file(file.GetPath(), failed) ? kTrue : kFalse;
}

// Decides whether a rule may be given this name. Refusing every dot keeps ".", ".." and a second
// extension out: "Card 2" passes, "Card.v2" does not. The test runs over UTF-16 units; the halves
// of a surrogate pair lie outside the refused ranges, so characters beyond the basic plane are
// allowed.
bool16 TBFormattingRulesMgr::F_NameIsVald(const WideString& name)
{
    if (name.empty()) return kFalse;
    for (const char16_t unit : name.Units()) {
        if (unit == u':' || unit == u'.' || unit == u'/' || unit == u'\\') return kFalse;
        // Control characters: U+0000 cuts a file's name short, so "Card\0" would be written
        // as "Card"; the others show as nothing in a list of names.
        if (unit < 0x20 || (unit >= 0x7F && unit <= 0x9F)) return kFalse;
    }
    return kTrue;
}

void TBFormattingRulesMgr::F_NameIsVald_THROW(const WideString& name)
{
    if (F_NameIsVald(name)) return;
    // The text is built here because this method is static and cannot call
    // FormattingRuleInvalidName.
    PMString message = Message("0x53500kTBFormattingRuleNameInvalidKey", PMString(name));
    throw TBError(kFailure, message, kTrue);
}

// Puts the rule under its lower-cased current name, so the name must be set before this call.
// Names that differ only in case share one slot and the later one replaces the earlier; the path
// kept in the entry tells them apart at lookup. A reader passes the stamp it took before reading,
// a writer passes none and gets the stamp of the file just written.
void TBFormattingRulesMgr::F_CacheRule(const IDFile& file, ITBRuleData* rule, const RuleFileStamp* stamp)
{
    if (!rule) return;
    auto entry = std::make_shared<RuleCacheEntry>();
    entry->fPath = file.GetPath().string();
    if (stamp)
        entry->fStamp = *stamp;
    else if (!entry->fStamp.Take(entry->fPath.c_str()))
        return;
    // The InterfacePtr below takes over a reference without adding one, so the cache adds its own
    // first. Without it the caller's release would leave the cache with a dead object.
    rule->AddRef();
    entry->fRule = InterfacePtr<ITBRuleData>(rule);
    fRuleCache[Lowered(rule->GetName())] = entry;
}

// Returns the rule with one reference for the caller, or null. The cached object is used if path
// and stamp still match; otherwise the storage is resolved, the file opened, the marker checked,
// the rule read and, for the storage in use, cached. `error` is written only for a TBError;
// success and other exceptions leave it as it was.
ITBRuleData* TBFormattingRulesMgr::F_QueryRuleByName(const WideString& name, PMString* error, const PMString* storage)
{
    try {
        if (!NamesRuleFile(name.Units())) throw TBError(kFailure, FailedToReadRuleFileError(name), kTrue);
        auto found = fRuleCache.end();
        // The cache serves only the storage in use. A lookup that names a storage neither reads
        // from it nor adds to it, since the key holds no storage name.
        if (!storage) {
            TBRuleFolderText::LowerInto(name, fKeyBuffer);
            found = fRuleCache.find(fKeyBuffer);
        }
        RuleFileStamp stamp;
        // A cached rule of the storage in use costs one stat of its file: a file there means
        // the storage folder is there too. Another file of a name differing in case is another
        // rule on a case-aware volume.
        if (found != fRuleCache.end() && F_FolderResolvedForStorageInUse()) {
            const RuleCacheEntry& entry = *found->second;
            // The path as the file system spells it, built in place: a page of lookups would
            // otherwise spend more on copies than on the one stat.
            fPathBuffer.assign(fFolderPathText).append(1, '/');
            TBRuleFolderText::AppendUTF8(name, fPathBuffer);
            fPathBuffer.append(".rule");
            // The comparisons in memory come first, so the file is only looked at when the entry
            // is for this exact path. On a case-aware volume a lookup of "card" finds the slot
            // filled by "Card", fails on the path and reads its own file.
            if (entry.fRule && entry.fPath == fPathBuffer && stamp.Take(fPathBuffer.c_str()) && stamp == entry.fStamp) {
                entry.fRule->AddRef();
                return entry.fRule.get();
            }
        }
        // The entry did not prove current, so it goes before anything below can fail. A rule whose
        // file has vanished is therefore no longer held by the cache.
        if (found != fRuleCache.end()) fRuleCache.erase(found);
        const std::string fileName = name.GetUTF8String() + ".rule";
        // This call also fills fFolderPath for the requested storage, which the next statement
        // uses, so it cannot be moved down.
        F_StorageAccessible_THROW(storage);
        // The folder was just resolved; whether the file exists is told by the read below.
        const IDFile file(fFolderPath / fileName);
        // Taken before the read, so that a file rewritten while it is read is read again.
        const bool stamped = !storage && stamp.Take(file.GetPath().c_str());
        InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamRead(file.GetPath()));
        if (!stream) throw TBError(kFailure, FailedToReadRuleFileError(name), kTrue);
        PMString ignored;
        // The new rule passes through F_NameIsVald, so a file whose name holds, say, a dot is not
        // loaded even if it is there.
        InterfacePtr<ITBRuleData> rule(F_QueryNewRule(name, ignored));
        if (!rule) throw TBError(kFailure, FailedToReadRuleFileError(name), kTrue);
        char marker[kMarkerLength] = {};
        const int32 read = stream->XferBytes(marker, kMarkerLength);
        // A file shorter than 19 bytes is refused by the count before its content matters.
        if (read != kMarkerLength || std::memcmp(marker, fFileRuleMarkerString, kMarkerLength) != 0)
            throw TBError(kFailure, NotAValidFormattingRuleError(name), kTrue);
        // The same method reads and writes, depending on the stream. The order here (marker, rule,
        // flag) has to mirror WriteRuleFile.
        rule->ReadWriteToStream(stream);
        if (stream->GetStreamState() == IPMStream::kStreamStateFailure)
            throw TBError(kFailure, NotAValidFormattingRuleError(name), kTrue);
        // The name inside the file is not trusted: the file's name is the rule's.
        rule->SetName(name);
        // Pagination attributes follow the flag; without the pagination module none are kept.
        bool16 paginated = kFalse;
        // The stream state was tested before this read, so a file that ends right after the rule
        // data still loads.
        stream->XferBool(paginated);
        if (stamped) F_CacheRule(file, rule, &stamp);
        return rule.forget();
    } catch (const TBError& failure) {
        if (error) *error = failure.GetErrorText();
    } catch (...) {
    }
    return nullptr;
}

// Makes a rule in memory that belongs to no document and no file. It is neither saved nor cached;
// that is up to the caller, who owns the returned reference.
ITBRuleData* TBFormattingRulesMgr::F_QueryNewRule(const WideString& name, PMString& error) const
{
    try {
        F_NameIsVald_THROW(name);
        InterfacePtr<ITBRuleData> rule(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
        if (!rule) throw TBError(__FILE__, __LINE__);
        rule->SetName(name);
        return rule.forget();
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
    } catch (...) {
    }
    return nullptr;
}

// Writes the rule to the file of its current name in the storage in use, so a rename has to set
// the name first. An existing file of that name is replaced without question; checking for a clash
// is the caller's task.
bool16 TBFormattingRulesMgr::SaveFileRule(ITBRuleData* rule, bool16 cacheIt)
{
    if (!rule || !::GetDataBase(this)) return kFalse;
    IDFile file;
    F_GetRuleFile(rule->GetName(), file, nullptr);
    if (file.IsEmpty() || !WriteRuleFile(rule, file)) return kFalse;
    // Caching after the write takes the stamp of the new file. Without it the next lookup would
    // find the old stamp out of date and read a second object from disk.
    if (cacheIt) F_CacheRule(file, rule);
    return kTrue;
}

bool16 TBFormattingRulesMgr::WriteRuleFile(ITBRuleData* rule, const IDFile& file)
{
    // Written beside and moved over the old file only when whole: a save failing part way
    // (a full disk) leaves the rule as it was.
    FileReplacer replacer(file);
    IPMStream* stream = replacer.GetStream();
    if (!rule || !stream) return kFalse;
    char marker[kMarkerLength] = {};
    // Copies the 18 characters; the array was zeroed, so the nineteenth byte is the terminator
    // that the reader compares.
    std::memcpy(marker, fFileRuleMarkerString, kMarkerLength - 1);
    stream->XferBytes(marker, kMarkerLength);
    rule->ReadWriteToStream(stream);
    bool16 paginated = kFalse;
    stream->XferBool(paginated);
    stream->Flush();
    // Checked after the flush, so that write errors held back in a buffer are seen before the old
    // file is replaced. Returning here skips Commit.
    if (stream->GetStreamState() == IPMStream::kStreamStateFailure) return kFalse;
    return replacer.Commit() == kSuccess ? kTrue : kFalse;
}

// With rules embedded in the document the rule is created by a command and the returned interface
// belongs to the document. In the folder store the result is a rule in memory, and no file exists
// until it is saved.
ITBRuleData* TBFormattingRulesMgr::QueryNewRule(const WideString& name, PMString& error)
{
    if (EmbedInDocument()) {
        if (!F_NameIsVald(name)) {
            error = FormattingRuleInvalidName(name);
            return nullptr;
        }
        if (InterfacePtr<ITBRuleData> existing(P_QueryRuleByName(name)); existing) {
            error = FormattingRuleAlreadyExistsError(name);
            return nullptr;
        }
        UIDRef rule;
        if (P_ProcessNewRuleCmd(name, &rule) != kSuccess) return nullptr;
        return static_cast<ITBRuleData*>(InstantiateInterface(rule.GetDataBase(), rule.GetUID(), IID_ITBRULEDATA));
    }
    return F_QueryNewRule(name, error);
}

bool TBFormattingRulesMgr::NewRuleNameIsFree(const WideString& name, PMString& error)
{
    if (!F_NameIsVald(name)) {
        error = FormattingRuleInvalidName(name);
        return false;
    }
    // Looked up through the store in use, so the same check serves document rules and rule files.
    // The InterfacePtr gives back the reference when the method returns.
    InterfacePtr<ITBRuleData> existing(QueryRuleByName(PMString(name), nullptr, nullptr));
    if (existing) error = FormattingRuleAlreadyExistsError(name);
    return !existing;
}

PMString TBFormattingRulesMgr::NoPageItemsError(const WideString& name) const
{
    return Message("0x53500kTBFormattingRuleNoPageItemsKey", PMString(name));
}

ITBRuleData* TBFormattingRulesMgr::QueryNewRuleFromPageItems(const WideString& name, const UIDList& items,
                                                             PMString& error)
{
    if (!EmbedInDocument()) return F_QueryNewRuleFromPageItems(name, items, error);
    // Told here, as the new-rule command would fail without saying why.
    if (!NewRuleNameIsFree(name, error)) return nullptr;
    if (ProcessNewRuleFromPageItemCmdSequence(name, items, nullptr) != kSuccess) return nullptr;
    // The command gives no interface back, so the finished rule is fetched by its name.
    return QueryRuleByName(PMString(name), nullptr, nullptr);
}

ITBRuleData* TBFormattingRulesMgr::F_QueryNewRuleFromPageItems(const WideString& name, const UIDList& items,
                                                               PMString& error)
{
    try {
        F_StorageAccessible_THROW(nullptr);
        F_NameIsVald_THROW(name);
        if (InterfacePtr<ITBRuleData> existing(QueryRuleByName(PMString(name), nullptr, nullptr)); existing)
            throw TBError(kFailure, FormattingRuleAlreadyExistsError(name), kTrue);
        // A rule file without content would be written for nothing the user chose.
        if (items.IsEmpty()) throw TBError(kFailure, NoPageItemsError(name), kTrue);
        // The rule is filled and saved before anyone hears of it: a failed export or save throws,
        // and the half-made object is released without a file or a cache entry.
        InterfacePtr<ITBRuleData> rule(F_QueryNewRule(name, error));
        if (!rule) throw TBError(kFailure, error, kTrue);
        if (F_AssignPageItemsToRule(rule, items) != kSuccess)
            throw TBError(kFailure, Message("0x53500kTBFormattingRuleExportFailedKey", PMString(name)), kTrue);
        if (!SaveFileRule(rule, kTrue)) throw TBError(kFailure, FailedToSaveFormatingRuleError(name), kTrue);
        NotifyRulesHaveChanged();
        return rule.forget();
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
    } catch (...) {
    }
    return nullptr;
}

// Replaces the rule's content and derives its usage from the first item only. It does not save and
// does not undo: a caller working on a cached rule has to keep a copy, as AssignPageItemsToRule
// does.
ErrorCode TBFormattingRulesMgr::F_AssignPageItemsToRule(ITBRuleData* rule, const UIDList& items) const
{
    if (!rule) return kFailure;
    // Saving a rule whose export failed would report its old content as the new one.
    if (const ErrorCode assigned = rule->Assign(items); assigned != kSuccess) return assigned;
    if (items.IsEmpty()) return kSuccess;
    InterfacePtr<ITBPaginationPageItemAttributes> first(items.GetRef(0), IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    InterfacePtr<ITBPaginationPageItemAttributes> own(rule, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    if (!first || !own) return kSuccess;
    // All attributes are copied first and corrected below. In the other order the copy would
    // overwrite the corrected values.
    own->CopyAttributes(first, kTrue);
    // A first item marked as a group makes the rule once per group and passes on its group usage
    // name. Anything else, an unmarked item included, makes it once per record, with item type and
    // group name reset so that no stale group value remains.
    if (first->GetIndexedAttribute(ITBPaginationPageItemAttributes::kItemType) ==
        PMString(ITBPaginationPageItemAttributes::kTypeValueGroup)) {
        rule->SetUsage(ITBRuleData::eOncePerGroup);
        rule->SetGroupUsageName(
            WideString(first->GetIndexedAttribute(ITBPaginationPageItemAttributes::kGroupUsageName)));
        return kSuccess;
    }
    rule->SetUsage(ITBRuleData::eOncePerRecord);
    rule->SetGroupUsageName(WideString());
    own->SetIndexedAttribute(ITBPaginationPageItemAttributes::kItemType,
                             PMString(ITBPaginationPageItemAttributes::kTypeValueItem));
    own->SetIndexedAttribute(ITBPaginationPageItemAttributes::kGroupUsageName, PMString());
    return kSuccess;
}

bool16 TBFormattingRulesMgr::AssignPageItemsToRule(ITBRuleData* rule, const UIDList& items, PMString& error)
{
    if (!rule) return kFalse;
    // Where the rule itself lives decides, not the current storage setting: a rule with a database
    // goes through a command.
    if (rule->HasDataBase()) {
        const ErrorCode result = P_ProcessSetRuleDataCmd(rule->GetName(), items);
        // A failed command leaves a global error code behind. It is cleared, and the caller learns
        // of the failure from the result.
        if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result == kSuccess ? kTrue : kFalse;
    }
    // No page items would empty the rule's content for good.
    if (items.IsEmpty()) {
        error = NoPageItemsError(rule->GetName());
        return kFalse;
    }
    // The rule is the one the cache hands out: whatever fails, it stays what its file holds.
    InterfacePtr<ITBRuleData> before(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
    if (!before) return kFalse;
    before->Copy(rule);
    if (F_AssignPageItemsToRule(rule, items) != kSuccess) {
        // Copied back into the same object instead of dropping it from the cache, because other
        // holders of the rule share that object.
        rule->Copy(before);
        error = Message("0x53500kTBFormattingRuleExportFailedKey", PMString(rule->GetName()));
        return kFalse;
    }
    if (!SaveFileRule(rule, kTrue)) {
        rule->Copy(before);
        error = FailedToSaveFormatingRuleError(rule->GetName());
        return kFalse;
    }
    NotifyRulesHaveChanged();
    return kTrue;
}

ITBRuleData* TBFormattingRulesMgr::QueryNewFunctionRule(const WideString& name, PMString& error)
{
    if (!EmbedInDocument()) return F_QueryNewFunctionRule(name, error);
    if (!NewRuleNameIsFree(name, error)) return nullptr;
    if (P_ProcessNewFunctionRuleCmdSequence(name) != kSuccess) return nullptr;
    return QueryRuleByName(PMString(name), nullptr, nullptr);
}

ITBRuleData* TBFormattingRulesMgr::F_QueryNewFunctionRule(const WideString& name, PMString& error)
{
    if (!NewRuleNameIsFree(name, error)) return nullptr;
    InterfacePtr<ITBRuleData> rule(F_QueryNewRule(name, error));
    if (!rule) return nullptr;
    // A function rule has no page items, so its type and usage are all that is set before the
    // save.
    rule->SetType(ITBRuleData::eFunction);
    rule->SetUsage(ITBRuleData::eOncePerRecord);
    if (!SaveFileRule(rule, kTrue)) {
        error = FailedToSaveFormatingRuleError(name);
        return nullptr;
    }
    NotifyRulesHaveChanged();
    return rule.forget();
}

ITBRuleData* TBFormattingRulesMgr::QueryDuplicateRule(const WideString& source, const WideString& newName,
                                                      PMString& error)
{
    if (!EmbedInDocument()) return F_QueryDuplicateRule(source, newName, error);
    // The document's own duplicate: a new rule of the name, then the source's data.
    InterfacePtr<ITBRuleData> from(P_QueryRuleByName(source));
    if (!from) {
        error = FormattingRuleNotFoundError(source);
        return nullptr;
    }
    InterfacePtr<ITBRuleData> copy(QueryNewRule(newName, error));
    if (!copy) return nullptr;
    InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
    if (!data) return nullptr;
    data->Copy(from);
    // The name is set after the copy, so the new one stands whatever the copy brought along. The
    // same order is used in F_QueryDuplicateRule.
    data->SetName(newName);
    if (P_ProcessUpdateRuleDataCmd(::GetUIDRef(copy), data, nullptr) != kSuccess) return nullptr;
    return copy.forget();
}

ITBRuleData* TBFormattingRulesMgr::F_QueryDuplicateRule(const WideString& source, const WideString& newName,
                                                        PMString& error)
{
    try {
        F_StorageAccessible_THROW(nullptr);
        F_NameIsVald_THROW(newName);
        if (InterfacePtr<ITBRuleData> existing(QueryRuleByName(PMString(newName), nullptr, nullptr)); existing)
            throw TBError(kFailure, FormattingRuleAlreadyExistsError(newName), kTrue);
        InterfacePtr<ITBRuleData> from(QueryRuleByName(PMString(source), nullptr, nullptr));
        if (!from) throw TBError(kFailure, FormattingRuleNotFoundError(source), kTrue);
        PMString ignored;
        InterfacePtr<ITBRuleData> copy(F_QueryNewRule(newName, ignored));
        if (!copy) throw TBError(__FILE__, __LINE__);
        CopyRuleData(from, copy);
        copy->SetName(newName);
        // The copy is a new rule, so it gets its own time and not the source's.
        copy->TimeStampAsNow();
        if (!SaveFileRule(copy, kTrue)) throw TBError(kFailure, FailedToSaveFormatingRuleError(newName), kTrue);
        NotifyRulesHaveChanged();
        return copy.forget();
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
    } catch (...) {
    }
    return nullptr;
}

// A rule of the document is updated by a command, which receives a new name only if the data
// carries one. For a rule file an empty name is refused by F_UpdateRule.
ErrorCode TBFormattingRulesMgr::UpdateRuleData(ITBRuleData* rule, ITBRuleData* newData, PMString& error)
{
    if (rule && rule->HasDataBase()) {
        const WideString newName = newData ? newData->GetName() : WideString();
        return P_ProcessUpdateRuleDataCmd(::GetUIDRef(rule), newData, newName.empty() ? nullptr : &newName);
    }
    return F_UpdateRule(rule, newData, error);
}

// Changes a rule file and, if the name changes, everything that refers to it. For "A" to "B":
// B.rule is written, the document's uses are renamed, A.rule is deleted, then the rule sets
// follow. The old file goes only after the new one is complete, so a failed save cannot lose the
// rule.
ErrorCode TBFormattingRulesMgr::F_UpdateRule(ITBRuleData* rule, ITBRuleData* newData, PMString& error)
{
    try {
        if (!rule || !newData) throw TBError(__FILE__, __LINE__);
        // Code 2 marks a failure before anything was touched; the handler below then sends no
        // notifications and returns kFailure.
        if (!F_StorageAccessible(nullptr)) throw TBError(2, FormattingRuleStorageNotAccessibleError(nullptr), kTrue);
        const WideString newName = newData->GetName();
        F_NameIsVald_THROW(newName);
        // Name and path are taken now because the copy below can change the name of the same
        // object.
        const WideString oldName = rule->GetName();
        IDFile oldFile;
        F_GetRuleFile(oldName, oldFile, nullptr);
        if (newName != oldName) {
            // Saving under a name another rule's file has would replace that rule. On a
            // case-blind volume a name differing in case only is the rule's own file.
            IDFile newFile;
            // Example: "Card" to "card" on a case-blind volume finds an existing file, but
            // SameFile shows it is the rule's own, so the rename goes on. If another rule owns
            // "card", it stops here with nothing changed.
            if (F_GetRuleFile(newName, newFile, nullptr) && !SameFile(oldFile.GetPath(), newFile.GetPath()))
                throw TBError(kFailure, FormattingRuleAlreadyExistsError(newName), kTrue);
        }
        // The rule is the one the cache hands out: a save that fails leaves it what its file holds.
        InterfacePtr<ITBRuleData> before(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
        if (!before) throw TBError(__FILE__, __LINE__);
        before->Copy(rule);
        CopyRuleData(newData, rule);
        rule->TimeStampAsNow();
        if (!SaveFileRule(rule, kTrue)) {
            rule->Copy(before);
            throw TBError(kFailure, FailedToSaveFormatingRuleError(newName), kTrue);
        }
        if (rule->GetName() != oldName) {
            InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBRenameRuleInDocumentCmdBoss,
                                                                   UIDList(::GetUIDRef(this))));
            InterfacePtr<IStringData> from(command, IID_ISTRINGDATA);
            InterfacePtr<IWideStringData> to(command, IID_IWIDESTRINGDATA);
            if (!command || !from || !to) throw TBError(__FILE__, __LINE__);
            from->Set(PMString(oldName));
            to->Set(rule->GetName());
            // A failed rename in the document does not stop the update, as the new file is already
            // written. The error code is cleared so that it does not outlive this step.
            if (CmdUtils::ProcessCommand(command) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            IDFile newFile;
            F_GetRuleFile(rule->GetName(), newFile, nullptr);
            if (SameFile(oldFile.GetPath(), newFile.GetPath())) {
                // A case-blind volume: both names are the file just written, which must stay.
                fRuleCache.erase(Lowered(oldName));
                // SaveFileRule cached the rule under "card", and for "Card" the erase above
                // removes that very key. The rule is therefore cached again.
                F_CacheRule(newFile, rule);
            } else if (!F_DeleteRule(oldName)) {
                throw TBError(kFailure, FailedToDeleteRuleFileError(oldName), kTrue);
            }
            InterfacePtr<ITBFormattingRuleSetMgr> sets(this, IID_ITBFORMATTINGRULESETMGR);
            if (!sets) throw TBError(__FILE__, __LINE__);
            PMString setError;
            if (!sets->F_SyncOnRuleNameChange(oldName, rule->GetName(), setError))
                throw TBError(kFailure, setError, kTrue);
        }
        NotifyDocumentThatRulesHaveChanged();
        NotifyRulesSetHaveChanged();
        NotifyRulesHaveChanged();
        return kSuccess;
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        // Other failures can come after the new file was written, so listeners are told to look
        // again even though the update reports an error.
        if (failure.GetErrorCode() == 2) return kFailure;
        NotifyRulesSetHaveChanged();
        NotifyRulesHaveChanged();
        NotifyDocumentThatRulesHaveChanged();
        return failure.GetErrorCode();
    } catch (...) {
    }
    return kFailure;
}

// A rule without a file counts as deleted, so repeating a delete succeeds. The cache entry goes
// first and stays away even if the file cannot be removed; the next lookup then reads the file
// anew.
bool16 TBFormattingRulesMgr::F_DeleteRule(const WideString& name)
{
    fRuleCache.erase(Lowered(name));
    IDFile file;
    if (!F_GetRuleFile(name, file, nullptr)) return kTrue;
    Utils<ITBFileUtils> files;
    return files && files->DeleteFile(TextOf(file.GetPath())) ? kTrue : kFalse;
}

ErrorCode TBFormattingRulesMgr::DeleteRules(const K2Vector<WideString>& names, PMString& error)
{
    if (EmbedInDocument()) return P_ProcessDeleteRulesCmd(names);
    return F_DeleteRules(names, error);
}

// Appends to `names` without clearing it. A missing folder or a failed listing gives no names and
// still reports success, so the result does not tell an empty storage from an unreadable one.
ErrorCode TBFormattingRulesMgr::F_GetRuleList(K2Vector<WideString>& names, const PMString* storage) const
{
    Utils<ITBFileUtils> files;
    const PMString folder = GetRuleSetFolder(storage);
    K2Vector<PMString> found;
    if (!files || folder.IsEmpty() || !files->GetFileList(IDFile(PathOf(folder)), found, kFalse))
        return kSuccess;
    for (const PMString& name : found) {
        const std::u16string lowered = Lowered(WideString(name));
        // The extension is compared in lower case and needs a name before it: "Card.rule" gives
        // "Card", while a file called just ".rule" has 5 units and is skipped.
        if (lowered.size() <= 5 || lowered.compare(lowered.size() - 5, 5, u".rule") != 0) continue;
        names.push_back(WideString(std::u16string_view(name.Units()).substr(0, name.Units().size() - 5)));
    }
    return kSuccess;
}

// Keeps the rules whose name contains the filter text, regardless of case. `count` is the number
// of rules before filtering: with "Card" and "Flyer" and the filter "car", `rules` holds "Card"
// and `count` is 2.
void TBFormattingRulesMgr::GetFilteredRules(K2Vector<WideString>& rules, int32& count)
{
    const std::u16string filter = Lowered(WideString(GetRuleFilterText()));
    if (filter.empty()) {
        GetRulesList(rules, nullptr);
        count = static_cast<int32>(rules.size());
        return;
    }
    rules.clear();
    K2Vector<WideString> all;
    GetRulesList(all, nullptr);
    count = static_cast<int32>(all.size());
    for (const WideString& name : all)
        if (Lowered(name).find(filter) != std::u16string::npos) rules.push_back(name);
}

void TBFormattingRulesMgr::F_RefreshRulesAndRuleSets()
{
    // Rules already handed out stay alive through their holders' references, but the next lookup
    // reads a new object. Holders should fetch their rules again after the notifications.
    fRuleCache.clear();
    NotifyRulesHaveChanged();
    NotifyRulesSetHaveChanged();
}

void TBFormattingRulesMgr::NotifyRulesHaveChanged()
{
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject) subject->Change(kTBRulesChangedMsg, IID_ITBFORMATTINGRULESMGR, this);
}

ErrorCode TBFormattingRulesMgr::NotifyDocumentThatRulesHaveChanged()
{
    InterfacePtr<IDocument> document(this, IID_IDOCUMENT);
    const UIDRef workspace = document ? document->GetDocWorkSpace() : UIDRef::gNull;
    // Callers in this file ignore the code 2: a rule file can be changed with no document
    // workspace to tell.
    if (!workspace.GetDataBase() || workspace.GetUID() == kInvalidUID) return 2;
    InterfacePtr<ISubject> subject(workspace, IID_ISUBJECT);
    if (!subject) return 2;
    subject->Change(kTBRulePropertyChangedMsg, IID_IPAGEITEMCHANGE_PROTOCOL, this);
    return kSuccess;
}

void TBFormattingRulesMgr::NotifyRulesSetHaveChanged()
{
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    // The same message is sent for renames, updates and refreshes, so a listener cannot conclude
    // from it that a set was deleted and has to read the sets again.
    if (subject) subject->Change(kTBRuleSetsDeletedMsg, IID_ITBFORMATTINGRULESETMGR, this);
}
