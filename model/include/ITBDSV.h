#pragma once
// A data source view: the model behind one data source panel, or a scratch view that
// belongs to no panel. Commands, packages and the user interface act on it through this
// small interface; it keeps no state and delegates to the view's other parts.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBFieldDefinition;
class ITBFieldDefinitionList;

class ITBDSV : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSV;

    // Builds the view's rows and columns through its utilities.
    virtual void Initialise(bool16 synchroniseWithDocument) = 0;
    // True: every view may be edited and emptied.
    virtual bool16 IsEditable() = 0;
    virtual bool16 CanShowNone() = 0;
    // The visible column of exactly this name.
    virtual bool16 CanHideField(const PMString& name) = 0;
    // The key fields of the grouping levels, level 0 first; emptied first.
    virtual void GetGroupNamesForRowAttributesDialog(K2Vector<PMString>& names) = 0;
    virtual void GetGroupNames(K2Vector<PMString>& names) = 0;
    // The untranslated root of the panel's pop-up menu paths.
    virtual PMString GetBaseMenuName() const = 0;
    // Called by the delete-view command before the view leaves the list; nothing to do.
    virtual void PreDeleteCleanup() = 0;
    // The project's field definitions, one reference for the caller.
    virtual ITBFieldDefinitionList* QueryFieldDefinitions() = 0;
    // The project is loaded and the view has columns.
    virtual bool16 IsLoaded() = 0;
    virtual void DeselectAll() = 0;
    virtual void ShowHideField(const PMString& name, bool16 show, bool16 redraw) = 0;
    virtual void ApplyFilter() = 0;
    virtual void ShowAll() = 0;
    virtual void Empty() = 0;
    // This very definition object is one of the project's.
    virtual bool16 IsUsingFieldDefinition(ITBFieldDefinition* definition) = 0;
    // Selects the rows first..last and the field's column, or every column without a
    // name; false only for a name the view does not list.
    virtual bool16 Select(int32 first, int32 last, PMString* fieldName) = 0;
    // Sorts by the field, after the current criteria when `addToExisting`, as one undoable
    // step; false for a field the project lacks or a failed command.
    virtual bool16 Sort(const PMString& fieldName, bool16 ascending, bool16 addToExisting) = 0;
    // False: the panel shows field names whole.
    virtual bool16 UsesPathFieldNames() = 0;
    virtual int32 GetFullyQualifiedFieldNameList(K2Vector<PMString>& names) = 0;
    // Reorders the columns by name, or by their drawing commands' appearance, as one
    // undoable step, the selected columns kept.
    virtual void SortColumns() = 0;
    virtual void SortColumnsByAppearance() = 0;
    // Some field of the project has drawing commands.
    virtual bool16 CanSortColumnsByAppearance() = 0;
    // The same without a command and without an undo step, for scripts.
    virtual bool16 LUASort(const PMString& fieldName, bool16 ascending, bool16 addToExisting) = 0;
    // Whether the view may be initialised; creators hand out a view only when it may.
    virtual bool16 CanInitialise() = 0;
};
