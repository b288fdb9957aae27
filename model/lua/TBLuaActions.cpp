// Menu items registered by Lua menu scripts. Each file runs in a state of its own; the items
// it registers call their functions in that state. A file with persistent items keeps its
// state until the entries are cleared; a non-persistent item's file is run afresh for each
// call and closed after it. An item never calls into a state that is gone.

#include "ITBDSV.h"
#include "ITBDSVUtils.h"
#include "ITBLuaActions.h"
#include "ITBPreferences.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "TBLUACancellableRun.h"
#include "TBLUACommandProcessor.h"
#include "TBLUAMethodCall.h"
#include "TBLUAScriptFile.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/SessionIDs.h"
#include "user/CAlert.h"

#include <lua.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

// The commands of a menu file's run: no TEXT, CONTENT or FORMATTINGRULE objects.
constexpr int32 kMenuFileCommands = 0xDDFDEE;

// One place where a script may put an item: the name it uses, the menu path, and whether the
// session's object (true) or a project's (false) takes the item.
struct MenuLocation {
    const char* fWhere;
    const char* fMenuPath;
    bool fRoot;
};

// ValidateWhere spells these names out again in its message, so a new row needs adding there too.
const MenuLocation kMenuLocations[] = {
    {"DSV", "0x53500kTBPopupMenuNameKey", false},
    {"palupdatedoc", "0x53500kTBPopupMenuNameKey:0x53500kTBUpdateDocumentSubMenuName", false},
    {"palreport", "0x53500kTBPopupMenuNameKey:0x53500kTBReportsMenuName", false},
    {"rightclickfield", "TBUIRightClickPanelMenu", false},
    {"versions", "0x53500kTBVersionsMenuNameKey", true},
    {"versionscell", "TBUIRightClickVersionsPanelMenu", true},
};

// The comparison is exact, so "dsv" does not find "DSV". The result points into the constant table
// and is null for an unknown name.
const MenuLocation* FindMenuLocation(const std::string& where)
{
    for (const MenuLocation& location : kMenuLocations)
        if (where == location.fWhere) return &location;
    return nullptr;
}

PMString MenuText(const std::string& text)
{
    PMString message;
    message.SetUTF8String(text);
    message.SetTranslatable(kFalse);
    return message;
}

// Works byte by byte. The parameter is unsigned because tolower is undefined for negative values,
// which a plain char may hold for bytes above 127.
std::string MenuLower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The ".lua" files below `folder` (made when missing), by their names relative to it
// compared without case; names beginning with "." are left out, and so is what lies in
// folders whose names do.
std::vector<std::filesystem::path> ListMenuFiles(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The error_code overloads are used throughout so that a folder that cannot be made or read
    // gives an empty or shorter list instead of an exception.
    std::filesystem::create_directories(folder, error);
    std::filesystem::recursive_directory_iterator walk(folder, error), end;
    // increment sets `error` anew at each step. A failed type test in the body therefore costs
    // just that entry, while a failed step ends the walk with the files found so far.
    for (; !error && walk != end; walk.increment(error)) {
        const std::string name = walk->path().filename().string();
        if (!name.empty() && name[0] == '.') {
            // Without this the walk would still descend into the hidden folder, although the
            // folder itself is skipped.
            if (walk->is_directory(error)) walk.disable_recursion_pending();
            continue;
        }
        if (!walk->is_regular_file(error)) continue;
        const std::string lower = MenuLower(name);
        // The length test keeps the subtraction from wrapping around. For "Test.LUA", 8 long, the
        // four characters from position 4 are compared in lower case and match.
        if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".lua") == 0) files.push_back(walk->path());
    }
    // The directory walk has no defined order. The files are run in this one, so it also fixes the
    // order and index of the entries. Lower case puts "a.lua" before "B.lua", which a plain byte
    // comparison would reverse.
    std::sort(files.begin(), files.end(), [&folder](const auto& a, const auto& b) {
        return MenuLower(a.lexically_relative(folder).generic_string()) <
               MenuLower(b.lexically_relative(folder).generic_string());
    });
    return files;
}

// The name by which RunLocal's message refers to a function that was passed directly and has no
// name of its own.
std::string MenuOperationName(ITBLuaActions::eMenuOperation operation)
{
    switch (operation) {
        case ITBLuaActions::kMenuTitle:
            return "gettitle";
        case ITBLuaActions::kMenuUpdate:
            return "onupdate";
        case ITBLuaActions::kMenuSelect:
            return "onselect";
    }
    return "unknown";
}

}  // namespace

// Loading runs each file through RunMenuFile, and the script's registrations arrive in AddMenuItem
// while that run is in progress. AddMenuItem takes the file, the persistence and the item number
// from fields that SetFileInfo and LoadFile set beforehand, so a file must not be run without
// them. Later calls go through RunLocal, which finds the state again by the file path stored in
// the entry.
class TBLuaActions : public CPMUnknown<ITBLuaActions> {
public:
    explicit TBLuaActions(IPMUnknown* boss) : CPMUnknown<ITBLuaActions>(boss)
    {
        // The workspace's items live on the session, a data source's on its project.
        fRoot = ::GetClass(boss) == kSessionBoss;
    }
    ~TBLuaActions() override { ClearMenuEntries(); }

    // Does its work once; later calls return kTrue at once, even if the first one failed. A
    // project's Menu.lua runs before the files in its Menus folder, so its items come first.
    int16 LoadActions(PMString& error) override
    {
        error.clear();
        if (fLoaded) return kTrue;
        // Set before anything runs: a script that asks for the entries during loading would
        // otherwise start the loading again through EnsureLoaded.
        fLoaded = true;
        if (fRoot) return LoadFolder(WorkspaceFolder() / "Menus", error);
        ITBProject* project = Project();
        if (!project) return Failure("LUA Menu action error, invalid Project", error);
        const std::filesystem::path scripts = ScriptsFolder(project);
        if (scripts.empty()) return Failure("LUA Menu action error, Failed to obtain script folder location", error);
        const std::filesystem::path menu = scripts / "Menu.lua";
        std::error_code missing;
        if (std::filesystem::is_regular_file(menu, missing)) LoadFile(menu, error);
        return LoadFolder(scripts / "Menus", error);
    }

    bool16 IsRootMode() const override { return fRoot; }

    // validList is written only when the name is unknown.
    int16 ValidateWhere(const std::string& where, std::string& validList) const override
    {
        if (FindMenuLocation(where)) return kTrue;
        validList = "DSV, palupdatedoc, rightclickfield, palreport, versions or versionscell";
        return kFalse;
    }

    // Applies to the items registered after the call. LoadFile sets it back to persistent before
    // each file, so one script's choice does not reach the next.
    void SetPersistance(bool16 persistent) override { fPersistence = persistent; }

    void AddMenuItem(TBLUACommandProcessor*, const std::string& where, const std::string& type,
                     const std::string& gettitle, const std::string& onupdate, const std::string& onselect,
                     int32 gettitleRef, int32 onupdateRef, int32 onselectRef, PMReal position) override
    {
        // Counted before any item is turned away, so an item has the same number in every run of
        // its file. If the second of three items belongs to another place and is dropped, the
        // third is still number 3, and a re-run finds it by that number.
        const int32 index = ++fAddCounter;
        const MenuLocation* location = FindMenuLocation(where);
        // A known place of the other kind is passed over silently: a project's script cannot add
        // to the session's menus, nor the reverse.
        if (!location || location->fRoot != fRoot) return;
        MenuEntry* same = nullptr;
        // The file path and the number within the file together identify an item; titles and
        // function names may repeat.
        for (const auto& entry : fEntries)
            if (entry->fAddIndex == index && entry->fFilePath == fFilePath) {
                same = entry.get();
                break;
            }
        // A non-persistent item's file runs again for each call: the item it registers then is
        // the one it registered before, whose functions now live in the new state.
        if (same && !same->fPersistent && (fRerunning || !fPersistence)) {
            // Only the functions are replaced. Place, type, position and menu name stay as first
            // registered, so the entry a caller already points to remains the same one.
            same->fGetTitle = gettitle;
            same->fOnUpdate = onupdate;
            same->fOnSelect = onselect;
            same->fGetTitleRef = gettitleRef;
            same->fOnUpdateRef = onupdateRef;
            same->fOnSelectRef = onselectRef;
            return;
        }
        // A re-run adds nothing: its file's other items are in the list already.
        if (fRerunning) return;
        auto entry = std::make_unique<MenuEntry>();
        entry->fPersistent = fPersistence;
        entry->fAddIndex = index;
        entry->fWhere = where;
        entry->fType = type;
        entry->fGetTitle = gettitle;
        entry->fOnUpdate = onupdate;
        entry->fOnSelect = onselect;
        entry->fGetTitleRef = gettitleRef;
        entry->fOnUpdateRef = onupdateRef;
        entry->fOnSelectRef = onselectRef;
        entry->fPosition = position;
        entry->fFilePath = fFilePath;
        entry->fScriptLocation = fScriptLocation;
        entry->fScriptFileName = fScriptFileName;
        // One persistent item is enough to make LoadFile keep the processor of the whole file.
        if (entry->fPersistent) fRunKeepsState = true;
        fEntries.push_back(std::move(entry));
    }

    // Set only while RunMenuFile is executing a script; null at other times.
    TBLUACommandProcessor* GetLUACommandProcessor() const override { return fCurrent; }

    int32 GetMenuEntryCount() override
    {
        EnsureLoaded();
        return static_cast<int32>(fEntries.size());
    }

    // The entry stays owned by the list and is valid until ClearMenuEntries. Entries are held by
    // pointer, so adding more does not move them. An index out of range gives null.
    MenuEntry* GetMenuEntry(int32 index) override
    {
        EnsureLoaded();
        return index >= 0 && index < static_cast<int32>(fEntries.size()) ? fEntries[index].get() : nullptr;
    }

    int16 GetMenuWhere(const MenuEntry* entry, PMString& menuPath) const override
    {
        menuPath.clear();
        const MenuLocation* location = entry ? FindMenuLocation(entry->fWhere) : nullptr;
        if (!location) return kFalse;
        menuPath = MenuText(location->fMenuPath);
        return kTrue;
    }

    // Runs the script's title function on each call. The result must be a text that is not empty;
    // anything else gives kFalse and leaves `name` empty.
    int16 GetMenuName(MenuEntry* entry, PMString& name, ITBDSV* view) override
    {
        name.clear();
        if (!entry) return kFalse;
        K2Vector<TBLUARunValues::Variable> results;
        if (!RunLocal(entry, kMenuTitle, view, results)) {
            NoteFailure("LUA Menu action error, failed to obtain menu name", entry->fGetTitle);
            return kFalse;
        }
        if (results.empty() || results[0].fType != TBLUARunValues::kVariableText || results[0].fText.empty())
            return kFalse;
        name = results[0].fText;
        name.SetTranslatable(kFalse);
        // Remembered for GetMenuInfo, which lists entries without running a script.
        entry->fMenuName = name.GetUTF8String();
        return kTrue;
    }

    int16 DoMenuUpdate(MenuEntry* entry, int16& enabled, ITBDSV* view) override
    {
        if (!entry) return kFalse;
        // An item without an update function succeeds and leaves `enabled` as the caller set it.
        // References count as present only above 0.
        if (entry->fOnUpdate.empty() && entry->fOnUpdateRef <= 0) return kTrue;
        K2Vector<TBLUARunValues::Variable> results;
        if (!RunLocal(entry, kMenuUpdate, view, results)) {
            NoteFailure("LUA Menu action error, failed to update menu status", entry->fOnUpdate);
            return kFalse;
        }
        // Only a boolean is accepted; for another type `enabled` is left untouched.
        if (results.empty() || results[0].fType != TBLUARunValues::kVariableBoolean) return kFalse;
        enabled = results[0].fFlag ? kTrue : kFalse;
        return kTrue;
    }

    // Whatever the function returns is ignored; success means that it ran without an error.
    int16 DoMenuAction(MenuEntry* entry, ITBDSV* view) override
    {
        if (!entry) return kFalse;
        K2Vector<TBLUARunValues::Variable> results;
        if (RunLocal(entry, kMenuSelect, view, results)) return kTrue;
        NoteFailure("LUA Menu action error, failed to execute menu action", entry->fOnSelect);
        return kFalse;
    }

    // The entries go first, as their references are numbers that mean something only in the states
    // closed next. fLoaded is not reset, so this object does not load its files again.
    void ClearMenuEntries() override
    {
        fEntries.clear();
        // Each kept processor closes its file's state, once.
        fKept.clear();
    }

    int16 DoesMenuActionIDExist(ActionID id) override
    {
        EnsureLoaded();
        for (const auto& entry : fEntries)
            if (entry->fActionID == id) return kTrue;
        return kFalse;
    }

    const PMString& GetLastError() const override { return fLastError; }

    void GetMenuInfo(std::vector<std::pair<PMString, PMString>>& info) override
    {
        EnsureLoaded();
        for (const auto& entry : fEntries) {
            // A function passed directly has a reference and no name, so reference 7 is shown as
            // "func_7".
            const auto function = [](const std::string& name, int32 reference) {
                return reference > 0 ? "func_" + std::to_string(reference) : name;
            };
            const std::string title = function(entry->fGetTitle, entry->fGetTitleRef);
            // The position is cut to a whole number for display, so 12.7 appears as 12.
            const std::string value =
                "gettitle:" + title + ", type:" + entry->fType + ", where:" + entry->fWhere +
                ", onupdate:" + function(entry->fOnUpdate, entry->fOnUpdateRef) +
                ", onselect:" + function(entry->fOnSelect, entry->fOnSelectRef) +
                ", position:" + std::to_string(static_cast<int16>(static_cast<int32>(entry->fPosition.GetValue())));
            // Shows the last title that GetMenuName obtained, or the title function itself when no
            // title has been obtained yet.
            info.emplace_back(MenuText(entry->fMenuName.empty() ? title : entry->fMenuName), MenuText(value));
        }
    }

private:
    // Ties a processor, and the Lua state it keeps open, to the path that the file's entries
    // carry.
    struct KeptRun {
        PMString fFilePath;
        std::unique_ptr<TBLUACommandProcessor> fProcessor;
    };

    // Called by the queries on the entry list, so the first of them triggers the loading. The
    // alert appears only when loading as a whole fails; a single bad file does not do that.
    void EnsureLoaded()
    {
        if (fLoaded) return;
        PMString error;
        if (!LoadActions(error) && !error.empty()) CAlert::ErrorAlert(error);
    }

    // Returns kFalse so that a caller can record the message and leave in one statement.
    int16 Failure(const std::string& text, PMString& error)
    {
        fLastError = MenuText(text);
        error = fLastError;
        return kFalse;
    }

    // Does not replace a message that is already there: RunLocal clears the last error when it
    // starts and usually leaves a more exact one than this text.
    void NoteFailure(const std::string& text, const std::string& name)
    {
        if (!fLastError.empty()) return;
        fLastError = MenuText(name.empty() ? text : text + ", " + name);
    }

    // A kept state lives as long as its data source: the data source, selection and document
    // objects of a call, left as its globals or as garbage not yet collected, would keep the
    // data source, and so the state itself, alive for good. Every call sets them anew.
    static void ForgetCallObjects(lua_State* state, const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            lua_pushnil(state);
            lua_setglobal(state, name.c_str());
        }
        // A full collection, so that the objects just dropped are finalised now and not at some
        // later call.
        lua_gc(state, LUA_GCCOLLECT, 0);
    }

    // The pointer is borrowed, with nothing for the caller to release. It is null for the
    // session's object, which callers must allow for.
    ITBProject* Project()
    {
        if (fRoot) return nullptr;
        InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
        return project.get();
    }

    // Prefers the folder that the manager gives directly and falls back to converting its path
    // string. An empty result means that neither worked, and LoadActions reports it.
    static std::filesystem::path ScriptsFolder(ITBProject* project)
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        if (!manager || !project) return {};
        PMString path;
        IDFile folder;
        manager->GetPathToFolder(project->GetProjectName(), ITBProjectManager::eScriptsFolder, &path, &folder);
        if (!folder.IsEmpty()) return folder.GetPath();
        IDFile file;
        if (!path.empty() && FileUtils::PMStringToIDFile(path, file)) return file.GetPath();
        return {};
    }

    static std::filesystem::path WorkspaceFolder()
    {
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        IDFile folder;
        if (!preferences || !FileUtils::PMStringToIDFile(preferences->GetProjectHome(), folder)) return {};
        return folder.GetPath();
    }

    int16 LoadFolder(const std::filesystem::path& folder, PMString& error)
    {
        // WorkspaceFolder returns an empty path when the project home is unknown, and an empty
        // path joined with "Menus" is just "Menus". Without this test ListMenuFiles would create
        // and search such a folder in the current directory.
        if (folder.empty() || folder == "Menus") return kTrue;
        // A file that fails does not stop the ones after it, and the folder still counts as
        // loaded.
        for (const auto& file : ListMenuFiles(folder)) LoadFile(file, error);
        return kTrue;
    }

    // Must come before every run of a file. It restarts the numbering, so the first item is number
    // 1 each time, and builds the path string in one way for loading and re-running, because
    // entries and kept states are matched by comparing it.
    void SetFileInfo(const std::filesystem::path& file)
    {
        fAddCounter = 0;
        FileUtils::IDFileToPMString(IDFile(file), fFilePath);
        fFilePath.SetTranslatable(kFalse);
        fScriptFileName = MenuText(file.filename().string());
        // Ends in a slash so that a script can append a file name directly.
        fScriptLocation = MenuText(file.parent_path().string() + "/");
    }

    // Runs one menu file; a file that cannot be read, is empty or fails leaves its message in
    // the last error and registers nothing that can be called.
    void LoadFile(const std::filesystem::path& file, PMString& error)
    {
        error.clear();
        fLastError.clear();
        SetFileInfo(file);
        // Items are persistent unless the script says otherwise, and the state is not kept until
        // AddMenuItem has stored a persistent item.
        fPersistence = kTrue;
        fRunKeepsState = false;
        std::unique_ptr<TBLUACommandProcessor> processor = RunMenuFile(file, error);
        // When nothing persistent was registered the processor is destroyed here; non-persistent
        // items get a new one for each call.
        if (!processor || !fRunKeepsState) return;
        processor->SetAsideKeptState();
        fKept.push_back(KeptRun{fFilePath, std::move(processor)});
    }

    // Returns the processor with its state still open, or null with the message in both `error`
    // and fLastError. Expects SetFileInfo to have been called for the same file.
    std::unique_ptr<TBLUACommandProcessor> RunMenuFile(const std::filesystem::path& file, PMString& error)
    {
        const std::string path = fFilePath.GetUTF8String();
        ITBProject* project = Project();
        if (!fRoot && !project) {
            Failure("LUA Menu action error, invalid Project", error);
            return nullptr;
        }
        PMString text;
        if (!TBLUAScriptFile::Load(IDFile(file), text)) {
            Failure("LUA Menu action error, '" + path + "' failed to load file.", error);
            return nullptr;
        }
        if (text.empty()) {
            Failure("LUA Menu action error, '" + path + "' file empty", error);
            return nullptr;
        }
        auto processor = std::make_unique<TBLUACommandProcessor>(
            static_cast<TBLUACommandProcessor::eCommandAvailability>(kMenuFileCommands));
        if (project) processor->SetProject(project);
        // This and fCurrent are set before the run, as the script registers its items while it is
        // running.
        processor->SetLuaActions(this);
        fCurrent = processor.get();
        K2Vector<TBLUARunValues::Variable> none;
        PMString message;
        // The state is left open afterwards, because the registered functions live in it and are
        // called later through GetKeptState.
        const int16 ran = processor->RunCommandNoClose(text, none, &message);
        // Cleared whether or not the run succeeded, as the processor is about to be moved out or
        // destroyed.
        fCurrent = nullptr;
        if (ran) return processor;
        Failure(path + " failed to execute, " + message.GetUTF8String(), error);
        return nullptr;
    }

    // Calls one of the entry's functions in its file's state: the kept one, or for a
    // non-persistent entry a fresh run of its file, closed again after the call.
    int16 RunLocal(MenuEntry* entry, eMenuOperation operation, ITBDSV* view,
                   K2Vector<TBLUARunValues::Variable>& results)
    {
        fLastError.clear();
        // Declared before the variables and interface pointers below, so it is destroyed after
        // them and its state is open for the whole call.
        std::unique_ptr<TBLUACommandProcessor> fresh;
        lua_State* state = nullptr;
        if (entry->fPersistent) {
            for (const KeptRun& kept : fKept)
                if (kept.fFilePath == entry->fFilePath) state = kept.fProcessor->GetKeptState();
        } else {
            IDFile file;
            if (FileUtils::PMStringToIDFile(entry->fFilePath, file)) {
                // Restarts the item count, without which the re-run would number its items
                // differently and AddMenuItem would not find this entry.
                SetFileInfo(file.GetPath());
                PMString error;
                fRerunning = true;
                // During this run AddMenuItem writes the function names and references of the new
                // state into `entry`. They must therefore be read only afterwards, as is done
                // below; a reference read earlier would belong to a closed state.
                fresh = RunMenuFile(file.GetPath(), error);
                fRerunning = false;
            }
            if (!fresh && fLastError.empty()) fLastError = MenuText("menu script not loaded");
            if (fresh) state = fresh->GetKeptState();
        }
        if (!state) {
            if (fLastError.empty())
                fLastError = MenuText("LUA Menu action error, '" + entry->fFilePath.GetUTF8String() +
                                      "' menu script not loaded");
            return kFalse;
        }

        // Goes in as the globals for the call and comes back holding what the function returned,
        // which is copied to `results` on success.
        K2Vector<TBLUARunValues::Variable> variables;
        variables.push_back(TBLUARunValues::Variable(MenuText("scriptlocation"), entry->fScriptLocation));
        variables.push_back(TBLUARunValues::Variable(MenuText("scriptfilename"), entry->fScriptFileName));
        if (ITBProject* project = Project())
            variables.push_back(TBLUARunValues::Variable(MenuText("project"), project));
        Utils<ILayoutUIUtils> layout;
        InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
        if (front) variables.push_back(TBLUARunValues::Variable(MenuText("document"), ::GetUIDRef(front.get())));
        // The session's object passes no view, so its scripts get no selection. With a view that
        // has the utilities, "selection" is set even when the wrapper is null.
        InterfacePtr<ITBDSVUtils> viewUtils(fRoot ? nullptr : view, IID_ITBDSVUTILS);
        InterfacePtr<ITBProductGroupWrapper> selection(viewUtils ? viewUtils->QueryProductGroupWrapper(1) : nullptr);
        if (viewUtils) variables.push_back(TBLUARunValues::Variable(MenuText("selection"), selection.get()));

        PMString name = MenuText(operation == kMenuTitle    ? entry->fGetTitle
                                 : operation == kMenuUpdate ? entry->fOnUpdate
                                 : operation == kMenuSelect ? entry->fOnSelect
                                                            : std::string());
        // Above 0 it stands for a function passed directly; otherwise the name is what identifies
        // the function.
        const int32 reference = operation == kMenuTitle    ? entry->fGetTitleRef
                                : operation == kMenuUpdate ? entry->fOnUpdateRef
                                : operation == kMenuSelect ? entry->fOnSelectRef
                                                           : 0;
        PMString error;
        // A runaway menu function must not hang the host: the user can stop it.
        int16 done = kFalse;
        // Collected before the call, because the call replaces the contents of `variables`. Text
        // values are left out, as they cannot keep a data source alive.
        std::vector<std::string> objects;
        for (const TBLUARunValues::Variable& variable : variables)
            if (variable.fType != TBLUARunValues::kVariableText) objects.push_back(variable.fName.GetUTF8String());
        {
            // The inner block ends the cancellable run before ForgetCallObjects works on the same
            // state.
            TBLUACancellableRun run("0x53500kTBLUAScriptRunnerProgressKey", state);
            done = TBLUAMethodCall::RunLUAMethod(state, name, reference, variables, error, nullptr, kTrue);
        }
        // A fresh state needs no clearing, as it is closed when this method returns.
        if (!fresh) ForgetCallObjects(state, objects);
        if (done) {
            for (const auto& result : variables) results.push_back(result);
            return kTrue;
        }
        std::string message = error.GetUTF8String();
        if (reference > 0) {
            // An unnamed function appears in the message as "function()", 10 characters long. For
            // a select call, "function() failed" becomes "function onselect failed".
            const size_t at = message.find("function()");
            if (at != std::string::npos) message.replace(at, 10, "function " + MenuOperationName(operation));
        }
        fLastError = MenuText(message);
        // The user is told here, and the message stays in fLastError, so NoteFailure in the
        // calling method adds nothing.
        CAlert::ErrorAlert(fLastError);
        return kFalse;
    }

    bool16 fRoot = kFalse;
    bool16 fPersistence = kTrue;
    bool fLoaded = false;
    // True only during the run started by RunLocal; it makes AddMenuItem update the matching entry
    // and add none.
    bool fRerunning = false;
    bool fRunKeepsState = false;
    std::vector<std::unique_ptr<MenuEntry>> fEntries;
    // Holds at most one run per loaded file, and only for files with a persistent item.
    std::vector<KeptRun> fKept;
    // This path, the two script strings and fAddCounter describe the file run last and are copied
    // into each new entry.
    PMString fFilePath;
    PMString fScriptLocation;
    PMString fScriptFileName;
    int32 fAddCounter = 0;
    PMString fLastError;
    // Borrowed from the processor that RunMenuFile owns at that moment.
    TBLUACommandProcessor* fCurrent = nullptr;
};

REGISTER_IMPLEMENTATION(TBLuaActions, kTBLUAActionsImpl)
