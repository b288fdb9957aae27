#pragma once
// What the filter dialog's controller and observer share: the widgets of its condition
// rows, the operator lists' index-to-operand tables, the look-ups from the dialog to the
// panel it works for, and the operations that keep a row consistent and lay the dialog
// out for a number of rows. Every operation takes the dialog's panel (the boss that
// carries the controller, the observer and the working copy) and stops quietly when an
// object it needs is missing.

#include "ITBDSVFilter.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IDs.h"

class IPMUnknown;
class ITBDSV;
class ITBDSVFilterList;
class ITBFieldDefinition;
class ITBFieldDefinitionList;

class TBUIFilterDialogRows {
public:
    static constexpr int32 kRowCount = 5;

    static WidgetID FieldList(int32 row) { return WidgetID(0x8cc25 + 4 * row); }
    static WidgetID TextOperators(int32 row) { return WidgetID(0x8cc26 + 4 * row); }
    static WidgetID NumberOperators(int32 row) { return WidgetID(0x8cc27 + 4 * row); }
    static WidgetID ValueBox(int32 row) { return WidgetID(0x8cc28 + 4 * row); }
    // The row a widget of the rows belongs to, -1 for any other widget.
    static int32 RowOf(const WidgetID& widget);

    // Which list a field type offers: the number list for numbers and dates, the text list
    // for the text-like types, neither for barcodes and anything later.
    enum class OperatorList { kNone, kText, kNumber };
    static OperatorList ListFor(int32 fieldType);
    static ITBDSVFilter::eOperand TextListOperand(int32 index);
    static ITBDSVFilter::eOperand NumberListOperand(int32 index);
    // The index that shows `operand`, or the list's default where it cannot.
    static int32 TextListIndex(int32 operand);
    static int32 NumberListIndex(int32 operand);

    // 0, 1 or 2 from the dialog's mode string ("mode=1;").
    static int32 ReadMode(IPMUnknown* dialog);
    static PMString ModeString(int32 mode);

    // The panel widget the dialog works for (borrowed, kept alive by the opener), or nil.
    static IPMUnknown* GetFilterDialogPanel(IPMUnknown* dialog);
    static UIDRef GetViewRef(IPMUnknown* dialog);
    // One reference each, or nil.
    static ITBDSV* QueryFilterDialogDSV(IPMUnknown* dialog);
    static ITBFieldDefinitionList* QueryFieldDefinitions(IPMUnknown* dialog);
    static ITBDSVFilterList* QueryFilterList(IPMUnknown* dialog);
    // The field chosen in the row's field list (borrowed from `definitions`), or nil.
    static ITBFieldDefinition* GetRowField(IPMUnknown* dialog, ITBFieldDefinitionList* definitions, int32 row);

    static void UpdateOperatorLists(IPMUnknown* dialog, int32 row, bool16 selectStored);
    // The row's operand by its field's list, -1 for a field with neither list or none.
    static int32 GetRowOperator(IPMUnknown* dialog, int32 row);
    static void UpdateValueState(IPMUnknown* dialog, int32 row);
    static void UpdateConditionButtons(IPMUnknown* dialog);
    static void LayoutFilterDialog(IPMUnknown* dialog, int16 count);
};
