#pragma once
// What the context menu of a data source panel's table was opened on, for the menu's actions
// to read: the panel's view and project, the record and field clicked, the field definition
// of the column, the other marked columns' definitions, the preset under the mouse, the
// selected cells of tabular fields and the fields of the table selection. One on each panel
// table's boss, reset at every right click.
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

#include <vector>

class ITBField;
class ITBFieldDefinition;
class ITBFieldDefinitionList;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;
class ITBTabularData;
class TBProjectProductField;

class ITBUIRightMouseMenuContext : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIRIGHTMOUSEMENUCONTEXT;

    // What the menu was opened on: the strip of saved view presets, or a cell, row or the
    // record panel.
    enum eKind : int32 { kHeaderButton = 0, kTable = 1 };
    // Error codes of the collecting operations.
    enum eError : int32 { kDone = 0, kNothingToQuery = 2 };

    // No view, project, record, field, definition or list; no selected definitions, fields,
    // tabular cells or menu text; kind 1.
    virtual void Reset() = 0;

    virtual void SetMenuKind(int32 kind) = 0;
    virtual int32 GetMenuKind() const = 0;
    virtual void SetViewRef(const UIDRef& view) = 0;
    virtual UIDRef GetViewRef() const = 0;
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
    virtual void SetSelectedFieldDefinitions(const K2Vector<ITBFieldDefinition*>& definitions) = 0;
    virtual K2Vector<ITBFieldDefinition*> GetSelectedFieldDefinitions() const = 0;
    // The preset under the mouse for the preset strip.
    virtual void SetMenuText(const PMString& text) = 0;
    virtual const PMString& GetMenuText() const = 0;

    // Reads the selected cells of the view's tabular fields again: kDone, or kNothingToQuery
    // without view utilities (the list then stays empty).
    virtual int32 RefreshTabularSelections() = 0;
    virtual int32 CountTabularSelections() const = 0;
    // Borrowed; nil past the end.
    virtual ITBTabularData* GetNthTabularSelection(int32 n) const = 0;
    // One tabular selection of one row and one column.
    virtual bool16 HasSingleTabularCell() const = 0;
    // Whether that single cell is placed in a document; false without one or without project.
    virtual bool16 IsTabularCellPlaced() const = 0;
    // The single cell's update identifier (the child field name the document update of a
    // tabular field takes); false, `id` untouched, without a single cell.
    virtual bool16 GetTabularCellUpdateID(PMString& id) const = 0;
    // What locates the single cell in a document: `source` is left as it is, the record's
    // unique identifier, the field's name and the cell's identifier are set. False, all
    // untouched, without a single cell, view utilities or project.
    virtual bool16 GetTabularRevealInfo(PMString& source, PMString& recordKey, PMString& fieldName,
                                        PMString& cellID) const = 0;

    // The fields of the table selection, computed custom fields left out: kDone, or
    // kNothingToQuery without view utilities (the list then stays empty).
    virtual int32 CollectSelectedFields() = 0;
    // Whether the collected fields (or, with none, the clicked field) may be edited in place.
    virtual bool16 CanEditSelectedFields() const = 0;
    virtual const std::vector<TBProjectProductField>& GetSelectedFields() const = 0;
    // Appends the selected fields of `node` and of all nodes below it.
    virtual void AddSelectedFields(ITBProductGroupWrapper* node) = 0;
};
