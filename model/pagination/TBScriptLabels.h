#pragma once
// The script labels of a product template's items: the host label of an item as a template
// reads it, the parameters of a call written in it ("ResizeColumns(a,'b')"), and the two
// queues the population fills while it meets labelled items: "tbscript" labels whose
// "delete" and "bind" commands wait until every item is populated, and Lua labels
// ("frame:...") that run once the items are in place. Entries stay for the life of the
// object; an entry whose item went is switched off, not removed.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/UID.h"

#include <vector>

class IDataBase;
class IHierarchy;
class ITBPaginationPageItemAttributes;
class ITBProductGroupWrapper;
class ITBXMLNode;
class ITextModel;
class TBProductStyle;

// One queued label.
class TBScriptLabelPostProcess {
public:
    TBScriptLabelPostProcess() = default;
    // Holds a reference on `product` (nil accepted) for the entry's life.
    TBScriptLabelPostProcess(const PMString& name, UID item, int16 active, int16 order,
                             ITBProductGroupWrapper* product);
    TBScriptLabelPostProcess(const TBScriptLabelPostProcess& other);
    TBScriptLabelPostProcess& operator=(const TBScriptLabelPostProcess& other);
    ~TBScriptLabelPostProcess();

    PMString fName;
    UID fItem = kInvalidUID;
    // "tbscript" entries: 1 when the label holds a "delete" or "bind"; Lua entries: 1.
    int16 fActive = 0;
    // Higher runs first.
    int16 fProcessingOrder = 1;
    ITBProductGroupWrapper* fProduct = nullptr;
};

class TBScriptLabels {
public:
    // The commands of a label act on the items of `style`; without one a label's commands
    // fail as an internal error.
    explicit TBScriptLabels(TBProductStyle* style = nullptr) : fStyle(style) {}

    // The item's label, white space stripped at both ends and typographic quotes made
    // straight; empty without one.
    static PMString GetScriptLabel(IHierarchy* item);
    // The parameters of `call` ("ResizeColumns(") in the item's label, up to the first ")"
    // after it. False when the label is empty, lacks the call or its ")".
    static bool16 GetScriptLabelParameters(IHierarchy* item, const PMString& call, K2Vector<PMString>& parameters);
    // The label of what is anchored at a story position: a table's label, else the label of
    // the page item anchored there; empty for neither.
    static PMString GetScriptLabel(ITextModel* story, int32 position);
    // The attributes of the page item anchored at a story position (one reference), or nil.
    static ITBPaginationPageItemAttributes* QueryPaginationAttributes(ITextModel* story, int32 position);

    // Reads the label of an item met in the population with `product` (nothing without a
    // product): a label holding "frame:" is queued as Lua; a "tbscript" label runs its
    // commands that act at once, in order, and is queued when it has a name or holds
    // "delete" or "bind"; other command names are passed over. `resizedWidthOnly` starts at
    // false and tells whether the last "resize" gave a width alone. Raises 0x5356C for a
    // "tbscript" label that is no XML; a failing command stops the label, nothing queued.
    void ProcessTBScript_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, bool16& resizedWidthOnly);
    // Whether a label's "repeatforeachrecord" filled the item with its copies already.
    bool16 HasRepeated(UID item) const;
    // Switches off every entry of both queues that names the item.
    void PostProcess_MarkAsInvalid(UID item);
    // The item of the first "tbscript" entry of that name, case counting; kInvalidUID.
    UID PostProcess_FindByName(const PMString& name) const;

    // The "delete" and "bind" commands of the active "tbscript" entries whose items still
    // exist in `db`, higher processing order first. Raises 0x5356C for a label that is no
    // longer XML.
    void PostProcessScriptLabels(IDataBase* db);
    // Runs each Lua entry whose item exists and whose product has a record, in the order
    // met, without access to files, processes or the network; the item is the global
    // "frame". A failing script raises code 1 with "Script Tag:" and the script's message;
    // later entries do not run.
    void PostProcessLUAScriptLabels(IDataBase* db);

    const std::vector<TBScriptLabelPostProcess>& GetScriptLabelPostProcesses() const
    {
        return fScriptLabelPostProcesses;
    }
    const std::vector<TBScriptLabelPostProcess>& GetLuaScriptLabels() const { return fLuaScriptLabels; }

private:
    // The deferred commands. "delete" takes the item away when it overlaps the item its
    // "ifoverlapswith" names; "bind" puts the item's top ("tobottom") or its bottom
    // ("bottomtobottom", by its depth) on the bottom of the item named, raising 0x53568.
    void Delete_SCRIPTLABEL(IHierarchy* item, ITBXMLNode* command);
    void Bind_SCRIPTLABEL(IHierarchy* item, ITBXMLNode* command);
    void RunImmediate(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command, bool16& resizedWidthOnly);

    TBProductStyle* fStyle = nullptr;
    std::vector<UID> fRepeated;
    std::vector<TBScriptLabelPostProcess> fScriptLabelPostProcesses;
    std::vector<TBScriptLabelPostProcess> fLuaScriptLabels;
};
