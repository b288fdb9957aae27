// The context menu context of a panel table, and the panel menu it is read by. The menu's
// items are the right-click action component's; until it is there the menu shows one item
// that says so, disabled, so that the menu opens and a choice of it visibly does nothing.

#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBTableController.h"
#include "ITBTabularData.h"
#include "TBProjectProductField.h"
#include "ITBUIRightMouseMenuContext.h"
#include "TBRefCountedList.h"
#include "TBUIID.h"
#include "TBUIRightClickMenuActions.h"
#include "actions/ActionsIDs.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"

#include <utility>
#include <vector>

namespace {

constexpr const char* kTBUIPanelMenuName = "TBUIRightClickPanelMenu";

// One reference of the context's own, put back when replaced or when the context goes.
template <class T>
class ContextHold {
public:
    ContextHold() = default;
    ~ContextHold() { Set(nullptr); }
    ContextHold(const ContextHold&) = delete;
    ContextHold& operator=(const ContextHold&) = delete;
    // The new object gets its reference before the old one loses its own. Setting the object
    // already held would otherwise risk releasing its last reference and then storing a dead
    // pointer. Null empties the hold.
    void Set(T* object)
    {
        if (object) object->AddRef();
        if (fObject) fObject->Release();
        fObject = object;
    }
    T* Get() const { return fObject; }

private:
    T* fObject = nullptr;
};

// The panel menu's entries, made once per application.
void EnsurePanelMenu()
{
    // Runs from the constructor of each context, so it must be cheap and harmless to repeat.
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    const PMString menu(kTBUIPanelMenuName, PMString::kDontTranslateDuringCall);
    const PMString area("Tabrova Zodi", PMString::kDontTranslateDuringCall);
    // The one action kFieldOptions stands for the whole set: if it is registered, no entry is
    // added again, which keeps the menu from showing doubles. When a manager is missing nothing is
    // registered, and the next context constructed tries again.
    if (!actions || !menus || actions->IsValidAction(ActionID(TBUIRightClickMenuActions::kFieldOptions))) return;
    for (const TBUIRightClickMenuActions::Entry& entry : TBUIRightClickMenuActions::Entries()) {
        // With kCustomEnabling the action component is asked for the item's state when the menu is
        // shown. The menu item refers to the action by its ID, so the action is registered first.
        actions->AddAction(ActionID(entry.fAction), PMString(entry.fLabelKey), kTBUIRightClickMenuActionComponentBoss,
                           area, kCustomEnabling);
        menus->AddMenuItem(ActionID(entry.fAction), menu, entry.fPosition);
    }
}

// The edit test of one field: key fields, data fields, fields of custom fields of the third
// kind and computed custom fields are not edited in place.
bool RightMouseFieldIsEditable(ITBField* field)
{
    // The tests run from the definition to the field and the first refusal decides. A field
    // without a definition is judged by IsDataField alone, and a custom field with empty content
    // passes unless its type is kCustomFieldType2.
    ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    if (!field) return false;
    if (definition && definition->IsKeyField()) return false;
    if (field->IsDataField()) return false;
    if (definition && definition->IsCustomField()) {
        if (definition->GetCustomFieldType() == ITBFieldDefinition::kCustomFieldType2) return false;
        if (!definition->GetCustomFieldContent().IsEmpty()) return false;
    }
    return true;
}

}  // namespace

// Carries what a right click hit from the code that fills it to the menu actions that read it.
// Project, record, field and definitions are set from outside and held by reference. The tabular
// selections and selected fields are snapshots, taken by RefreshTabularSelections and
// CollectSelectedFields through the view. The queries on them answer from the last snapshot, so
// set the view and refresh before asking.
class TBUIRightMouseMenuContext : public CPMUnknown<ITBUIRightMouseMenuContext> {
public:
    explicit TBUIRightMouseMenuContext(IPMUnknown* boss) : CPMUnknown<ITBUIRightMouseMenuContext>(boss)
    {
        EnsurePanelMenu();
    }
    // The ContextHold members release themselves; fOthers holds plain pointers and has to be
    // released by hand.
    ~TBUIRightMouseMenuContext() override { ClearOthers(); }

    // Returns every member to its initial state and gives up all references, so pointers borrowed
    // from the getters may be dead afterwards.
    void Reset() override
    {
        fView = UIDRef();
        fProject.Set(nullptr);
        fRecord.Set(nullptr);
        fField.Set(nullptr);
        fDefinition.Set(nullptr);
        fDefinitions.Set(nullptr);
        ClearOthers();
        fSelectedFields.clear();
        // A preset name or a tabular cell of the last menu must not drive the next one.
        fMenuText.clear();
        fTabular.EmptyList();
        fKind = kTable;
    }

    void SetMenuKind(int32 kind) override { fKind = kind; }
    int32 GetMenuKind() const override { return fKind; }
    void SetViewRef(const UIDRef& view) override { fView = view; }
    UIDRef GetViewRef() const override { return fView; }
    void SetProject(ITBProject* project) override { fProject.Set(project); }
    ITBProject* GetProject() const override { return fProject.Get(); }
    void SetRecord(ITBRecord* record) override { fRecord.Set(record); }
    ITBRecord* GetRecord() const override { return fRecord.Get(); }
    void SetField(ITBField* field) override { fField.Set(field); }
    ITBField* GetField() const override { return fField.Get(); }
    void SetFieldDefinition(ITBFieldDefinition* definition) override { fDefinition.Set(definition); }
    ITBFieldDefinition* GetFieldDefinition() const override { return fDefinition.Get(); }
    void SetFieldDefinitionList(ITBFieldDefinitionList* definitions) override { fDefinitions.Set(definitions); }
    ITBFieldDefinitionList* GetFieldDefinitionList() const override { return fDefinitions.Get(); }

    // Null entries are dropped, so the stored list can be shorter than the one passed in. Each
    // stored entry owns one reference, a repeated definition one per occurrence.
    void SetSelectedFieldDefinitions(const K2Vector<ITBFieldDefinition*>& definitions) override
    {
        // Taken before the old ones go: the new list may share them.
        for (ITBFieldDefinition* definition : definitions)
            if (definition) definition->AddRef();
        ClearOthers();
        for (ITBFieldDefinition* definition : definitions)
            if (definition) fOthers.push_back(definition);
    }
    // The pointers come without references of their own: they are backed by this context's until
    // the next set or Reset.
    K2Vector<ITBFieldDefinition*> GetSelectedFieldDefinitions() const override { return fOthers; }
    void SetMenuText(const PMString& text) override { fMenuText = text; }
    const PMString& GetMenuText() const override { return fMenuText; }

    int32 RefreshTabularSelections() override
    {
        // Emptied before the view is asked, so a missing view leaves no cells of an earlier
        // selection behind. kDone says that the query ran, not that anything is selected.
        fTabular.EmptyList();
        InterfacePtr<ITBDSVUtils> utils(Utilities());
        if (!utils) return kNothingToQuery;
        utils->GetTabularSelections(fTabular, kFalse);
        return kDone;
    }
    int32 CountTabularSelections() const override { return fTabular.Length(); }
    ITBTabularData* GetNthTabularSelection(int32 n) const override
    {
        // The sign is tested before the cast, which would turn -1 into 4294967295.
        return n >= 0 ? fTabular.GetAt(static_cast<uint32>(n)) : nullptr;
    }

    bool16 HasSingleTabularCell() const override { return SingleCell() != nullptr; }

    bool16 IsTabularCellPlaced() const override
    {
        // Relies on SingleCell for the checks on the list: once it returns a cell, entry 0 exists
        // and is not null, so `table` needs no test of its own.
        ITBTabularData::ICell* cell = SingleCell();
        if (!cell) return kFalse;
        ITBTabularData* table = fTabular.GetAt(0);
        InterfacePtr<ITBDSVUtils> utils(Utilities());
        InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
        int16 status = 0;
        // The answer is the call's return value; `status` is there because the call needs
        // somewhere to write.
        return project && project->GetTabularFieldPlacedStatus(table->GetRecord(), table->GetField(),
                                                                cell->GetCommand(), status);
    }

    bool16 GetTabularCellUpdateID(PMString& id) const override
    {
        // `id` is written only when there is a single cell, so on false the caller's string is
        // unchanged.
        ITBTabularData::ICell* cell = SingleCell();
        if (!cell) return kFalse;
        id = cell->GetFieldID();
        return kTrue;
    }

    bool16 GetTabularRevealInfo(PMString&, PMString& recordKey, PMString& fieldName, PMString& cellID) const override
    {
        ITBTabularData::ICell* cell = SingleCell();
        if (!cell) return kFalse;
        InterfacePtr<ITBDSVUtils> utils(Utilities());
        InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
        ITBTabularData* table = fTabular.GetAt(0);
        // All checks come before the first assignment, so the record key, field name and cell ID
        // are filled together or not at all.
        if (!project || !table->GetRecord() || !table->GetField()) return kFalse;
        recordKey = table->GetRecord()->GetUniqueIdentifier();
        fieldName = table->GetField()->GetName();
        cellID = cell->GetCommand();
        return kTrue;
    }

    // Rebuilds fSelectedFields from the tree of wrappers over the table's selection. The old list
    // goes first, because AddSelectedFields appends and because an early return must not leave old
    // fields behind. No wrapper for the selection still gives kDone, with an empty list.
    int32 CollectSelectedFields() override
    {
        fSelectedFields.clear();
        InterfacePtr<ITBDSVUtils> utils(Utilities());
        if (!utils) return kNothingToQuery;
        InterfacePtr<ITBTableController> controller(utils->QueryTableController());
        InterfacePtr<ITBProductGroupWrapperFactory> factory(controller, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
        if (!factory) return kNothingToQuery;
        InterfacePtr<ITBProductGroupWrapper> wrapper(factory->QueryWrapperForSelection(0, kFalse));
        if (wrapper) AddSelectedFields(wrapper);
        return kDone;
    }

    bool16 CanEditSelectedFields() const override
    {
        // With nothing collected the right-clicked field decides, and it needs its project and
        // record too. This also covers a selection of computed fields alone: AddSelectedFields
        // skips them, so the list is empty and fField is tested.
        if (fSelectedFields.empty()) {
            if (!fProject.Get() || !fRecord.Get() || !fField.Get()) return kFalse;
            return RightMouseFieldIsEditable(fField.Get());
        }
        // One refusal blocks the whole selection: two plain fields and a key field together are
        // not editable.
        for (const TBProjectProductField& selected : fSelectedFields)
            if (!RightMouseFieldIsEditable(selected.GetField())) return kFalse;
        return kTrue;
    }
    const std::vector<TBProjectProductField>& GetSelectedFields() const override { return fSelectedFields; }

    // Walks the tree depth first, a node's own fields before its children's, and appends to
    // whatever the list already holds.
    void AddSelectedFields(ITBProductGroupWrapper* node) override
    {
        if (!node) return;
        const int32 type = node->GetType();
        // Nodes of other types add no fields themselves, but their children are still visited
        // below.
        if (type == 0 || type == 3) {
            for (int32 i = 0; i < node->CountSelectedFields(); ++i) {
                ITBField* field = node->GetNthSelectedField(i);
                if (!field) continue;
                ITBFieldDefinition* definition = field->GetFieldDefinition();
                // A computed field neither blocks nor allows editing in place.
                if (definition && definition->IsCustomField() && !definition->GetCustomFieldContent().IsEmpty())
                    continue;
                // Project, record and field are read at the same index `i`, which keeps the three
                // together even when earlier fields were skipped.
                fSelectedFields.emplace_back(node->GetNthSelectedFieldProject(i), node->GetNthSelectedFieldRecord(i),
                                             field);
            }
        }
        for (ITBProductGroupWrapper* child : *node) AddSelectedFields(child);
    }

private:
    // Looked up anew for each call, so the context keeps no reference to the view's interface. A
    // view reference without a database, as after Reset, gives an empty pointer, which callers
    // must test.
    InterfacePtr<ITBDSVUtils> Utilities() const
    {
        return fView.GetDataBase() ? InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS) : InterfacePtr<ITBDSVUtils>();
    }
    // Cell (0, 0) of the one tabular selection of one row and one column.
    ITBTabularData::ICell* SingleCell() const
    {
        // Two selections of one cell each do not count as a single cell, nor does one selection of
        // 1 row by 2 columns.
        if (fTabular.Length() != 1) return nullptr;
        ITBTabularData* table = fTabular.GetAt(0);
        if (!table || table->RowCount() != 1 || table->ColCount() != 1) return nullptr;
        return table->GetCell(0, 0);
    }
    void ClearOthers()
    {
        // The list is emptied by the swap before anything is released, so code run by a Release
        // finds no half-released entries in fOthers.
        K2Vector<ITBFieldDefinition*> others;
        std::swap(others, fOthers);
        for (ITBFieldDefinition* definition : others) definition->Release();
    }

    int32 fKind = kTable;
    // A database and UID, not a counted reference: it does not keep the view alive.
    UIDRef fView;
    ContextHold<ITBProject> fProject;
    ContextHold<ITBRecord> fRecord;
    ContextHold<ITBField> fField;
    ContextHold<ITBFieldDefinition> fDefinition;
    ContextHold<ITBFieldDefinitionList> fDefinitions;
    // Owned: one reference per entry, taken in SetSelectedFieldDefinitions and put back in
    // ClearOthers. Entries are never null.
    K2Vector<ITBFieldDefinition*> fOthers;
    PMString fMenuText;
    TBRefCountedList<ITBTabularData> fTabular;
    std::vector<TBProjectProductField> fSelectedFields;
};

REGISTER_IMPLEMENTATION(TBUIRightMouseMenuContext, kTBUIRightMouseMenuContextImpl)
