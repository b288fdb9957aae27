/*
 * Stateless helpers for the condition rows, used by the controller and the observer alike.
 * Everything is looked up anew from the dialog passed in: the working copy and the widgets on the
 * dialog itself, the view with its fields and subsets through the stored panel widget. A row works
 * as a chain: the selected field gives a type, the type picks one of two operator lists, and the
 * chosen operator decides whether the value box is enabled. LayoutFilterDialog runs that chain for
 * the visible rows and fits the dialog's height to their number.
 */
#include "TBUIFilterDialogRows.h"

#include "ITBDSV.h"
#include "ITBDSVFilterList.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPanelUtils.h"
#include "ITBUIUtils.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "ui/IControlView.h"

namespace {

constexpr WidgetID kFilterRowsAddButton{0x8cc1f};
constexpr WidgetID kFilterRowsRemoveButton{0x8cc20};
constexpr WidgetID kFilterRowsMatchAll{0x8cc23};
constexpr WidgetID kFilterRowsMatchAny{0x8cc24};
constexpr WidgetID kFilterRowsConditionsGroup{0x8cc39};
constexpr WidgetID kFilterRowsOptionsGroup{0x8cc3a};
constexpr WidgetID kFilterRowsReturnType{0x8cc7c};

// Index order of the lists as the resource declares them.
constexpr ITBDSVFilter::eOperand kFilterRowsTextList[] = {
    ITBDSVFilter::kContains, ITBDSVFilter::kDoesNotContain,    ITBDSVFilter::kEquals,    ITBDSVFilter::kNotEquals,
    ITBDSVFilter::kRegularExpression, ITBDSVFilter::kIsEmpty, ITBDSVFilter::kIsNotEmpty};
// Positions matter beyond the lookup: NumberListIndex falls back to 4, which is kEquals, and
// UpdateValueState knows the two tests for emptiness as 6 and 7 here and as 5 and 6 in the text
// list.
constexpr ITBDSVFilter::eOperand kFilterRowsNumberList[] = {
    ITBDSVFilter::kGreaterThan, ITBDSVFilter::kGreaterThanEquals, ITBDSVFilter::kLessThan,
    ITBDSVFilter::kLessThanEquals, ITBDSVFilter::kEquals, ITBDSVFilter::kNotEquals,
    ITBDSVFilter::kIsEmpty, ITBDSVFilter::kIsNotEmpty};

// Left and right edges stay. Top 65 and height 58, for example, give a bottom edge of 123.
void FilterRowsSetTopAndHeight(IControlView* widget, PMReal top, PMReal height)
{
    if (!widget) return;
    const PMRect frame = widget->GetFrame();
    widget->SetFrame(PMRect(frame.Left(), top, frame.Right(), top + height), kTrue);
}

}  // namespace

int32 TBUIFilterDialogRows::RowOf(const WidgetID& widget)
{
    const uint32 id = widget.Get();
    // Each row owns four consecutive IDs starting at 0x8cc25. For 0x8cc2b the distance is 6, and 6
    // / 4 gives row 1. Checking the lower bound first keeps the unsigned subtraction below from
    // wrapping around.
    if (id < 0x8cc25 || id >= 0x8cc25 + 4 * kRowCount) return -1;
    return static_cast<int32>((id - 0x8cc25) / 4);
}

TBUIFilterDialogRows::OperatorList TBUIFilterDialogRows::ListFor(int32 fieldType)
{
    switch (fieldType) {
        case ITBFieldDefinition::kNumeric:
        case ITBFieldDefinition::kDateTime:
            // Dates are compared by size like numbers, so they share the number list.
            return OperatorList::kNumber;
        case ITBFieldDefinition::kNoType:
        case ITBFieldDefinition::kAlpha:
        case ITBFieldDefinition::kHyperlink:
        case ITBFieldDefinition::kImportedText:
        case ITBFieldDefinition::kFormattingRule:
        case ITBFieldDefinition::kTabular:
            return OperatorList::kText;
        default:
            // A type not named above has no list; UpdateOperatorLists then leaves the row as it is
            // and GetRowOperator gives -1.
            return OperatorList::kNone;
    }
}

ITBDSVFilter::eOperand TBUIFilterDialogRows::TextListOperand(int32 index)
{
    // Also catches a negative index, which would otherwise read in front of the array.
    if (index < 0 || index >= static_cast<int32>(std::size(kFilterRowsTextList))) return ITBDSVFilter::kDoesNotContain;
    return kFilterRowsTextList[index];
}

ITBDSVFilter::eOperand TBUIFilterDialogRows::NumberListOperand(int32 index)
{
    if (index < 0 || index >= static_cast<int32>(std::size(kFilterRowsNumberList))) return ITBDSVFilter::kEquals;
    return kFilterRowsNumberList[index];
}

int32 TBUIFilterDialogRows::TextListIndex(int32 operand)
{
    for (int32 i = 0; i < static_cast<int32>(std::size(kFilterRowsTextList)); ++i)
        if (kFilterRowsTextList[i] == operand) return i;
    // An operand the text list does not have shows as its first entry. This happens when a row
    // goes from a number field to a text field: a stored kGreaterThan becomes kContains.
    return 0;
}

int32 TBUIFilterDialogRows::NumberListIndex(int32 operand)
{
    for (int32 i = 0; i < static_cast<int32>(std::size(kFilterRowsNumberList)); ++i)
        if (kFilterRowsNumberList[i] == operand) return i;
    // The same for the number list, where 4 is kEquals: a stored kContains shows as equals once
    // the field is numeric.
    return 4;
}

int32 TBUIFilterDialogRows::ReadMode(IPMUnknown* dialog)
{
    InterfacePtr<IStringData> data(dialog, IID_ISTRINGDATA);
    if (!data) return 0;
    const PMString& mode = data->Get();
    // The semicolon is part of the search so that the number has to end there: mode=12; is not
    // taken for mode 1. Text that matches neither search counts as mode 0.
    if (mode.IndexOfString(PMString("mode=1;")) >= 0) return 1;
    if (mode.IndexOfString(PMString("mode=2;")) >= 0) return 2;
    return 0;
}

// Writes the form ReadMode looks for, for example mode=2; for a table, so the two have to change
// together.
PMString TBUIFilterDialogRows::ModeString(int32 mode)
{
    PMString text("mode=", PMString::kDontTranslateDuringCall);
    text.AppendNumber(mode);
    text.Append(";");
    return text;
}

IPMUnknown* TBUIFilterDialogRows::GetFilterDialogPanel(IPMUnknown* dialog)
{
    InterfacePtr<IPointerData> panel(dialog, IID_IPOINTERDATA);
    return panel ? static_cast<IPMUnknown*>(panel->Get()) : nullptr;
}

// An empty reference when the panel cannot be reached; callers test its database before they use
// it.
UIDRef TBUIFilterDialogRows::GetViewRef(IPMUnknown* dialog)
{
    InterfacePtr<ITBPanelUtils> utils(GetFilterDialogPanel(dialog), IID_ITBPANELUTILS);
    return utils ? utils->GetDSVUIDRef() : UIDRef();
}

ITBDSV* TBUIFilterDialogRows::QueryFilterDialogDSV(IPMUnknown* dialog)
{
    const UIDRef view = GetViewRef(dialog);
    if (!view.GetDataBase()) return nullptr;
    // The reference goes to the caller, as in the two Query functions below, so the result belongs
    // in an InterfacePtr.
    return InterfacePtr<ITBDSV>(view, IID_ITBDSV).forget();
}

ITBFieldDefinitionList* TBUIFilterDialogRows::QueryFieldDefinitions(IPMUnknown* dialog)
{
    InterfacePtr<ITBDSV> view(QueryFilterDialogDSV(dialog));
    return view ? view->QueryFieldDefinitions() : nullptr;
}

ITBDSVFilterList* TBUIFilterDialogRows::QueryFilterList(IPMUnknown* dialog)
{
    const UIDRef view = GetViewRef(dialog);
    if (!view.GetDataBase()) return nullptr;
    return InterfacePtr<ITBDSVFilterList>(view, IID_ITBDSVFILTERLIST).forget();
}

ITBFieldDefinition* TBUIFilterDialogRows::GetRowField(IPMUnknown* dialog, ITBFieldDefinitionList* definitions,
                                                     int32 row)
{
    InterfacePtr<ITBUIUtils> utils(dialog, IID_ITBUIUTILS);
    if (!utils || !definitions) return nullptr;
    // The lookup is by the text shown in the field list. The definition comes without a reference
    // of its own, so callers hold on to the definition list while they use it.
    return definitions->GetByName(utils->GetSelectedString(FieldList(row)));
}

// The field is taken from the widget but the operand from the working copy. With `selectStored`
// the stored operand is selected in the list; without it the user's present choice stays.
void TBUIFilterDialogRows::UpdateOperatorLists(IPMUnknown* dialog, int32 row, bool16 selectStored)
{
    InterfacePtr<ITBDSVFilter> filter(dialog, IID_ITBDSVFILTER);
    InterfacePtr<ITBUIUtils> utils(dialog, IID_ITBUIUTILS);
    InterfacePtr<ITBFieldDefinitionList> definitions(QueryFieldDefinitions(dialog));
    if (!filter || !utils || !definitions) return;
    ITBFieldDefinition* field = GetRowField(dialog, definitions, row);
    if (!field) return;
    PMString name, value;
    ITBDSVFilter::eOperand operand = ITBDSVFilter::kEquals;
    filter->GetParameter(row, name, operand, value);
    switch (ListFor(field->GetType())) {
        case OperatorList::kNumber:
            utils->ShowWidget(NumberOperators(row), kTrue);
            utils->ShowWidget(TextOperators(row), kFalse);
            if (selectStored) utils->SelectIndex(NumberOperators(row), NumberListIndex(operand), kTrue, kTrue);
            break;
        case OperatorList::kText:
            utils->ShowWidget(NumberOperators(row), kFalse);
            utils->ShowWidget(TextOperators(row), kTrue);
            if (selectStored) utils->SelectIndex(TextOperators(row), TextListIndex(operand), kTrue, kTrue);
            break;
        case OperatorList::kNone:
            break;
    }
}

int32 TBUIFilterDialogRows::GetRowOperator(IPMUnknown* dialog, int32 row)
{
    InterfacePtr<ITBUIUtils> utils(dialog, IID_ITBUIUTILS);
    InterfacePtr<ITBFieldDefinitionList> definitions(QueryFieldDefinitions(dialog));
    ITBFieldDefinition* field = utils ? GetRowField(dialog, definitions, row) : nullptr;
    if (!field) return -1;
    // Only the list that fits the field's type is read, because the other one may still have a
    // selection from an earlier field.
    switch (ListFor(field->GetType())) {
        case OperatorList::kNumber:
            return NumberListOperand(utils->GetSelectedIndex(NumberOperators(row)));
        case OperatorList::kText:
            return TextListOperand(utils->GetSelectedIndex(TextOperators(row)));
        case OperatorList::kNone:
            break;
    }
    return -1;
}

// Goes by which operator list is visible, so UpdateOperatorLists has to run first when the field
// has changed.
void TBUIFilterDialogRows::UpdateValueState(IPMUnknown* dialog, int32 row)
{
    InterfacePtr<ITBUIUtils> utils(dialog, IID_ITBUIUTILS);
    InterfacePtr<ITBFieldDefinitionList> definitions(QueryFieldDefinitions(dialog));
    if (!utils || !definitions) return;
    InterfacePtr<IControlView> value(utils->QueryWidget(ValueBox(row)));
    if (!value) return;
    ITBFieldDefinition* field = GetRowField(dialog, definitions, row);
    // A date keeps its value box for every operand.
    if (field && field->GetType() == ITBFieldDefinition::kDateTime) {
        utils->EnableWidget(ValueBox(row), kTrue);
        return;
    }
    if (utils->IsWidgetVisible(TextOperators(row))) {
        const int32 index = utils->GetSelectedIndex(TextOperators(row));
        // Positions 5 and 6 are kIsEmpty and kIsNotEmpty, which compare with no value.
        utils->EnableWidget(ValueBox(row), index != 5 && index != 6);
    }
    if (utils->IsWidgetVisible(NumberOperators(row))) {
        const int32 index = utils->GetSelectedIndex(NumberOperators(row));
        // The same two operands are at 6 and 7 in this list.
        utils->EnableWidget(ValueBox(row), index != 6 && index != 7);
    }
}

void TBUIFilterDialogRows::UpdateConditionButtons(IPMUnknown* dialog)
{
    InterfacePtr<ITBDSVFilter> filter(dialog, IID_ITBDSVFILTER);
    InterfacePtr<ITBUIUtils> utils(dialog, IID_ITBUIUTILS);
    if (!filter || !utils) return;
    // Taken from the working copy, so a caller that changes the number of rows stores it there
    // first.
    const int32 count = filter->GetParameterCount();
    utils->EnableWidget(kFilterRowsAddButton, count < kRowCount);
    utils->EnableWidget(kFilterRowsRemoveButton, count >= 2);
}

void TBUIFilterDialogRows::LayoutFilterDialog(IPMUnknown* dialog, int16 count)
{
    InterfacePtr<IControlView> window(dialog, IID_ICONTROLVIEW);
    InterfacePtr<ITBUIUtils> utils(dialog, IID_ITBUIUTILS);
    if (!window || !utils) return;
    const int32 rows = count > kRowCount ? kRowCount : count;
    const int32 above = 25 * rows + 10;
    // How much shorter things get than the full heights used below. One row: 125 - 35 + 40 = 130,
    // so the window is 180 high. Two rows: 125 - 60 = 65, height 245. Three rows: 40, height 270.
    // The extra 40 applies to a single row, the case in which the match radios are hidden.
    const int32 b = 125 - above + (rows == 1 ? 40 : 0);
    const PMRect frame = window->GetFrame();
    window->SetFrame(PMRect(frame.Left(), frame.Top(), frame.Right(), frame.Top() + (310 - b)), kTrue);

    utils->ShowWidget(kFilterRowsMatchAll, rows >= 2);
    utils->ShowWidget(kFilterRowsMatchAny, rows >= 2);
    if (rows >= 2) {
        InterfacePtr<IControlView> options(utils->QueryWidget(kFilterRowsOptionsGroup));
        if (!options) return;
        // Two rows put the group at 65, three at 90. With one row it is not moved.
        FilterRowsSetTopAndHeight(options, 130 - b, 58);
    }
    InterfacePtr<IControlView> conditions(utils->QueryWidget(kFilterRowsConditionsGroup));
    if (!conditions) return;
    // The top edge stays and only the height changes: 60 for one row, 125 for two.
    FilterRowsSetTopAndHeight(conditions, conditions->GetFrame().Top(), 190 - b);
    conditions->Invalidate();

    for (int32 row = 0; row < rows; ++row) {
        utils->ShowWidget(FieldList(row), kTrue);
        // kFalse keeps the operators the user has chosen but not yet confirmed; selecting the
        // stored ones here would reset them whenever a row is added or removed. The value box
        // comes after, since it depends on the list made visible here.
        UpdateOperatorLists(dialog, row, kFalse);
        UpdateValueState(dialog, row);
        utils->ShowWidget(ValueBox(row), kTrue);
    }
    // `rows` is limited at the top but not at the bottom, so a negative count starts at 0 and
    // hides all rows.
    for (int32 row = rows < 0 ? 0 : rows; row < kRowCount; ++row) {
        utils->ShowWidget(FieldList(row), kFalse);
        utils->ShowWidget(NumberOperators(row), kFalse);
        utils->ShowWidget(TextOperators(row), kFalse);
        utils->ShowWidget(ValueBox(row), kFalse);
    }
    for (const WidgetID& id : {kFilterRowsAddButton, kFilterRowsRemoveButton, kFilterRowsReturnType}) {
        InterfacePtr<IControlView> button(utils->QueryWidget(id));
        if (!button) return;
        // These move with the bottom of the dialog: top 145 for one row, 210 for two, 235 for
        // three.
        FilterRowsSetTopAndHeight(button, 275 - b, 20);
    }
}
