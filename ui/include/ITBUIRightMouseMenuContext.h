#pragma once
// What the context menu of a data source panel's table was opened on, for the menu's actions
// to read: the panel's view and project, the record and field clicked, the field definition
// of the column, the other marked columns' definitions, the header button and the selected
// cells of tabular fields. One on each panel table's boss, reset at every right click.
//
// The objects are held with a reference of the context's own from the moment they are set
// until the next Reset, or until the panel's table goes: an action that runs after the menu
// has closed finds them still there, never freed under it.

#include "TBUIID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class ITBField;
class ITBFieldDefinition;
class ITBFieldDefinitionList;
class ITBProject;
class ITBRecord;
class ITBTabularData;

class ITBUIRightMouseMenuContext : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIRIGHTMOUSEMENUCONTEXT;

    // What the menu was opened on.
    enum eKind : int16 { kHeaderButton = 0, kTable = 1 };

    // No view, project, record, field, definition or list; no other definitions; kind 1.
    virtual void Reset() = 0;

    virtual void SetKind(int16 kind) = 0;
    virtual int16 GetKind() const = 0;
    virtual void SetDSVUIDRef(const UIDRef& view) = 0;
    virtual UIDRef GetDSVUIDRef() const = 0;
    // Each keeps a reference of its own to what it is given (nil allowed); the getters lend.
    virtual void SetProject(ITBProject* project) = 0;
    virtual ITBProject* GetProject() const = 0;
    virtual void SetRecord(ITBRecord* record) = 0;
    virtual ITBRecord* GetRecord() const = 0;
    virtual void SetField(ITBField* field) = 0;
    virtual ITBField* GetField() const = 0;
    virtual void SetFieldDefinition(ITBFieldDefinition* definition) = 0;
    virtual ITBFieldDefinition* GetFieldDefinition() const = 0;
    virtual void SetFieldDefinitionList(ITBFieldDefinitionList* definitions) = 0;
    virtual ITBFieldDefinitionList* GetFieldDefinitionList() const = 0;
    // Replaces the other marked columns' definitions.
    virtual void SetOtherFieldDefinitions(const K2Vector<ITBFieldDefinition*>& definitions) = 0;
    virtual K2Vector<ITBFieldDefinition*> GetOtherFieldDefinitions() const = 0;
    virtual void SetButtonName(const PMString& name) = 0;
    virtual const PMString& GetButtonName() const = 0;
    // Reads the selected cells of the view's tabular fields again (none without a view).
    virtual void RefreshTabularSelections() = 0;
    virtual int32 CountTabularSelections() const = 0;
    // Borrowed; nil past the end.
    virtual ITBTabularData* GetNthTabularSelection(int32 n) const = 0;
};
