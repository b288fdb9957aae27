#pragma once
// Menu items that Lua menu scripts register with MENU.add. The session's instance holds the
// workspace's items (the "Menus" folder of the workspace folder; the versions panel's
// menus); each project's instance holds its data source panel's items ("Menu.lua" of the
// project's "Scripts" folder, then its "Menus" folder). Scripts are loaded on first use.
//
// Every item's functions live in the Lua state of the file that registered it. A persistent
// item's file keeps its state open until ClearMenuEntries; a non-persistent item's file is
// run afresh for each call and its state closed after it. An item whose file's state is gone
// (the file failed) is never called into: its calls answer 0 with "menu script not loaded".

#include "TBID.h"

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "objectmodel/IDs.h"
#include "objectmodel/IPMUnknown.h"

#include <string>
#include <utility>
#include <vector>

class ITBDSV;
class TBLUACommandProcessor;

class ITBLuaActions : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBLUAACTIONS;

    // Which function of an item a call runs.
    enum eMenuOperation : int32 { kMenuTitle = 1, kMenuUpdate = 2, kMenuSelect = 3 };

    struct MenuEntry {
        bool16 fPersistent = kTrue;
        // Which MENU.add call of its file's run made it, counting from 1 (dropped ones too).
        int32 fAddIndex = 0;
        std::string fWhere;
        std::string fType;
        std::string fGetTitle;
        std::string fOnUpdate;
        std::string fOnSelect;
        // Written by the menu code; 0 until it assigns one.
        ActionID fActionID{0};
        PMReal fPosition = 1.0;
        // Registry references of functions given as values; above 0 they win over the names.
        int32 fGetTitleRef = 0;
        int32 fOnUpdateRef = 0;
        int32 fOnSelectRef = 0;
        // The last title gettitle gave.
        std::string fMenuName;
        PMString fFilePath;
        // The folder of the file, ending with "/", and the file's name.
        PMString fScriptLocation;
        PMString fScriptFileName;
    };

    // Loads the menu scripts when they are not loaded yet: 1, or 0 with `error` when the
    // data source has no project or no "Scripts" folder. A file that cannot be read, is
    // empty or fails is skipped, its message left in GetLastError.
    virtual int16 LoadActions(PMString& error) = 0;
    // True for the session's instance.
    virtual bool16 IsRootMode() const = 0;

    // What MENU.add hands over: whether the location is known (else `validList` lists the
    // known ones), the persistence of the next item, the item itself. An item for the other
    // family of menus is counted and dropped.
    virtual int16 ValidateWhere(const std::string& where, std::string& validList) const = 0;
    virtual void SetPersistance(bool16 persistent) = 0;
    virtual void AddMenuItem(TBLUACommandProcessor* processor, const std::string& where, const std::string& type,
                             const std::string& gettitle, const std::string& onupdate, const std::string& onselect,
                             int32 gettitleRef, int32 onupdateRef, int32 onselectRef, PMReal position) = 0;
    // The processor of the menu file being run, or nil.
    virtual TBLUACommandProcessor* GetLUACommandProcessor() const = 0;

    virtual int32 GetMenuEntryCount() = 0;
    // Nil out of range; owned by this object until ClearMenuEntries.
    virtual MenuEntry* GetMenuEntry(int32 index) = 0;
    // The host menu path of the entry's location; 0 with it empty for none.
    virtual int16 GetMenuWhere(const MenuEntry* entry, PMString& menuPath) const = 0;
    // Runs gettitle: 1 with a non-empty title (a string or number), else 0.
    virtual int16 GetMenuName(MenuEntry* entry, PMString& name, ITBDSV* view) = 0;
    // Runs onupdate: 1 with `enabled` set from the boolean it gave; 1 and `enabled` as the
    // caller set it when the entry has none; 0 otherwise, `enabled` untouched.
    virtual int16 DoMenuUpdate(MenuEntry* entry, int16& enabled, ITBDSV* view) = 0;
    // Runs onselect: 1 when it ran.
    virtual int16 DoMenuAction(MenuEntry* entry, ITBDSV* view) = 0;
    // Deletes every entry and closes every kept Lua state, each once.
    virtual void ClearMenuEntries() = 0;
    virtual int16 DoesMenuActionIDExist(ActionID id) = 0;
    virtual const PMString& GetLastError() const = 0;
    // One description per entry: its title (or title function) and
    // "gettitle:..., type:..., where:..., onupdate:..., onselect:..., position:n".
    virtual void GetMenuInfo(std::vector<std::pair<PMString, PMString>>& info) = 0;
};
