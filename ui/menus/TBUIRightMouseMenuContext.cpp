// The context menu context of a panel table, and the panel menu it is read by. The menu's
// items are the right-click action component's; until it is there the menu shows one item
// that says so, disabled, so that the menu opens and a choice of it visibly does nothing.

#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTabularData.h"
#include "ITBUIRightMouseMenuContext.h"
#include "TBRefCountedList.h"
#include "TBUIID.h"
#include "actions/ActionsIDs.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"

#include <utility>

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

// The panel menu with its one placeholder item, made once per application.
void EnsurePanelMenu()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    if (!actions || !menus || actions->IsValidAction(kTBUIRightClickMenuPlaceholderAction)) return;
    // Enabled by a component that cannot be made yet: the item always shows disabled.
    actions->AddAction(
        kTBUIRightClickMenuPlaceholderAction,
        PMString("TBUIRightClickMenuActionComponent is not available yet", PMString::kDontTranslateDuringCall),
        kTBUIRightClickMenuActionComponentBoss, PMString("Tabrova Zodi", PMString::kDontTranslateDuringCall),
        kCustomEnabling);
    menus->AddMenuItem(kTBUIRightClickMenuPlaceholderAction,
                       PMString(kTBUIPanelMenuName, PMString::kDontTranslateDuringCall), 10);
    actions->AddAction(kTBUIPanelMenuGroupingAction, PMString("0x53500kTBGroupingMenuItemKey"),
                       kTBUIRightClickMenuActionComponentBoss, PMString("Tabrova Zodi", PMString::kDontTranslateDuringCall),
                       kCustomEnabling);
    menus->AddMenuItem(kTBUIPanelMenuGroupingAction, PMString(kTBUIPanelMenuName, PMString::kDontTranslateDuringCall),
                       20);
}

}  // namespace

class TBUIRightMouseMenuContext : public CPMUnknown<ITBUIRightMouseMenuContext> {
public:
    explicit TBUIRightMouseMenuContext(IPMUnknown* boss) : CPMUnknown<ITBUIRightMouseMenuContext>(boss)
    {
        EnsurePanelMenu();
    }
    ~TBUIRightMouseMenuContext() override { ClearOthers(); }

    void Reset() override
    {
        fView = UIDRef();
        fProject.Set(nullptr);
        fRecord.Set(nullptr);
        fField.Set(nullptr);
        fDefinition.Set(nullptr);
        fDefinitions.Set(nullptr);
        ClearOthers();
        fKind = kTable;
    }

    void SetKind(int16 kind) override { fKind = kind; }
    int16 GetKind() const override { return fKind; }
    void SetDSVUIDRef(const UIDRef& view) override { fView = view; }
    UIDRef GetDSVUIDRef() const override { return fView; }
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

    void SetOtherFieldDefinitions(const K2Vector<ITBFieldDefinition*>& definitions) override
    {
        // Taken before the old ones go: the new list may share them.
        for (ITBFieldDefinition* definition : definitions)
            if (definition) definition->AddRef();
        ClearOthers();
        for (ITBFieldDefinition* definition : definitions)
            if (definition) fOthers.push_back(definition);
    }
    K2Vector<ITBFieldDefinition*> GetOtherFieldDefinitions() const override { return fOthers; }
    void SetButtonName(const PMString& name) override { fButtonName = name; }
    const PMString& GetButtonName() const override { return fButtonName; }

    void RefreshTabularSelections() override
    {
        fTabular.EmptyList();
        InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
        if (utils) utils->GetTabularSelections(fTabular, kFalse);
    }
    int32 CountTabularSelections() const override { return fTabular.Length(); }
    ITBTabularData* GetNthTabularSelection(int32 n) const override
    {
        return n >= 0 ? fTabular.GetAt(static_cast<uint32>(n)) : nullptr;
    }

private:
    void ClearOthers()
    {
        K2Vector<ITBFieldDefinition*> others;
        std::swap(others, fOthers);
        for (ITBFieldDefinition* definition : others) definition->Release();
    }

    int16 fKind = kTable;
    UIDRef fView;
    ContextHold<ITBProject> fProject;
    ContextHold<ITBRecord> fRecord;
    ContextHold<ITBField> fField;
    ContextHold<ITBFieldDefinition> fDefinition;
    ContextHold<ITBFieldDefinitionList> fDefinitions;
    K2Vector<ITBFieldDefinition*> fOthers;
    PMString fButtonName;
    TBRefCountedList<ITBTabularData> fTabular;
};

REGISTER_IMPLEMENTATION(TBUIRightMouseMenuContext, kTBUIRightMouseMenuContextImpl)
