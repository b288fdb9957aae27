#pragma once
// The description of a dialog a script builds: its title, size, widgets, custom rows and the
// change requests made while it is shown. The model's DIALOG object fills it; the user
// interface's dialog service shows it, applies the requests and writes the outcome back. Both
// plug-ins compile this one definition and hand it to each other by pointer.

#include "ITBGenericDlgData.h"

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMPoint.h"
#include "base/PMString.h"

#include <set>
#include <string>
#include <unordered_map>

struct lua_State;

class IGenericDlgData {
public:
    using Controls = K2Vector<ITBGenericDlgData::TBUIControl*>;
    // Lets go of one Lua registry reference of `state`. The user interface links no Lua: the
    // model hands the description the function that does it.
    using ReleaseReference = void (*)(lua_State* state, int32 reference);

    IGenericDlgData() = default;
    ~IGenericDlgData() { Reset(); }
    IGenericDlgData(const IGenericDlgData&) = delete;
    IGenericDlgData& operator=(const IGenericDlgData&) = delete;

    // Back to the values of a new description; every control of the three lists deleted. The
    // callbacks' registry references go too when this description owns them.
    void Reset();
    // Takes everything of `other` but its change list: the controls and rows deep-copied. The
    // copy does not own the callbacks' references: they stay the original's to let go (an
    // owner lets go of those of its controls that no copied control holds).
    void CopyFrom(const IGenericDlgData& other);
    // The first widget whose identifier is exactly `id`, or nil. Answered from an index of
    // the identifiers, made again after a reset or a copy and taking in widgets added since:
    // between those, widgets are only added at the end, and keep their identifiers.
    ITBGenericDlgData::TBUIControl* FindControl(const std::string& id) const;

    // The description lets go of the references its controls and its validate callback hold,
    // in `state`, when it is reset or dies. Set on the description a script made, never on a
    // copy, so that each reference is let go once.
    void OwnReferences(lua_State* state, ReleaseReference release)
    {
        fReferenceState = state;
        fReleaseReference = release;
    }
    bool16 OwnsReferences() const { return fReferenceState != nullptr && fReleaseReference != nullptr; }

    Controls fControls;
    // Change requests while shown (update 17, row removal 15, all rows 16, row addition 14);
    // the dialog service deletes each one it applied.
    Controls fPendingChanges;
    // Rows added before the dialog is shown (kind 14).
    Controls fCustomRows;
    // Where callbacks run; set while the dialog is shown.
    lua_State* fLuaState = nullptr;
    // 1 when the user closed the dialog with OK.
    int32 fResult = 0;
    PMString fTitle;
    // Width and height; zero or less makes the DIALOG compute it from the widgets.
    PMPoint fSize;
    // The shown dialog's observer and the dialog, the user interface's while it is shown.
    void* fDialogObserver = nullptr;
    void* fDialog = nullptr;
    // A global function's name, or a registry reference, run before the dialog closes on OK.
    PMString fValidateScript;
    int32 fValidateCallback = 0;
    bool16 fShown = kFalse;
    // The references of rows the shown dialog removed: the owner that takes the outcome lets go
    // of them (rows a callback added while it was shown are held by no one else).
    K2Vector<int32> fDroppedReferences;
    // The shown dialog's widgets, in step with fControls; the user interface's, never copied
    // and never deleted here (their builder deletes them).
    K2Vector<TBUIWidgetClass*> fWidgets;

private:
    void ReleaseReferences();
    std::set<int32> HeldReferences() const;

    lua_State* fReferenceState = nullptr;
    ReleaseReference fReleaseReference = nullptr;

    // The first place of each identifier among the first fIndexed widgets, while fIndexedAt
    // is fChanges (a reset or copy moves fChanges on).
    mutable std::unordered_map<std::string, size_t> fIndex;
    mutable size_t fIndexed = 0;
    mutable uint64 fIndexedAt = 0;
    uint64 fChanges = 1;
};
