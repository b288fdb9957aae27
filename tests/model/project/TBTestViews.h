/*
 * Turns the views a project's utilities count into one comparable string, and puts a single view
 * into a recognisable state so that a comparison shows whether that state was kept.
 */
#pragma once
// The open panels of a data source as one text, for tests that compare whole view states:
// one line per view, "name: columns | sort", hidden columns in brackets.

#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVSortOptions.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "TBID.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfacePtr.h"

#include <string>

inline std::string DescribeViews(ITBProject* project)
{
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    // A fixed text, so that missing utilities can't be mistaken for a project without views, which
    // gives an empty string.
    if (!utils) return "no project utilities";
    std::string text;
    for (int32 i = 0; i < utils->CountDSVs(); ++i) {
        const UIDRef view = utils->GetNthDSV(i);
        InterfacePtr<IStringData> name(view, IID_ISTRINGDATA);
        InterfacePtr<ITBDSVFieldViewList> columns(view, IID_ITBDSVFIELDVIEWLIST);
        InterfacePtr<ITBDSVSortOptions> sort(view, IID_ITBDSVSORTOPTIONS);
        // A view without a name, column list or sort options still gets its line, so views keep
        // their positions in the text.
        text += (name ? name->Get().GetUTF8String() : std::string("?")) + ":";
        for (int32 c = 0; columns && c < columns->Length(); ++c) {
            const ITBDSVFieldView* column = columns->GetByIndex(c);
            const std::string label = column->GetName().GetUTF8String();
            text += " " + (column->GetVisibleFlag() ? label : "[" + label + "]");
        }
        text += " |";
        // The index is written beside the name, so criteria that differ in the index alone compare
        // unequal: "Price", 1, descending gives " Price@1 down".
        for (const ITBDSVSortOptions::SortCriteria& criterion : sort ? sort->GetCriteriaList()
                                                                       : K2Vector<ITBDSVSortOptions::SortCriteria>())
            text += " " + criterion.fName.GetUTF8String() + "@" + std::to_string(criterion.fIndex) +
                    (criterion.fAscending ? " up" : " down");
        text += "\n";
    }
    return text;
}

// Hides `hidden` and sorts by `field` descending: a view state no new view has.
inline void ArrangeView(const UIDRef& view, const char* hidden, const char* field, int32 index)
{
    InterfacePtr<ITBDSVFieldViewList> columns(view, IID_ITBDSVFIELDVIEWLIST);
    InterfacePtr<ITBDSVSortOptions> sort(view, IID_ITBDSVSORTOPTIONS);
    // Checked before either change, so a view lacking one of the two is left untouched.
    if (!columns || !sort) return;
    // An unknown column name hides nothing, yet the sort below is still set.
    if (ITBDSVFieldView* column = columns->GetByName(PMString(hidden))) column->SetVisible(kFalse);
    K2Vector<ITBDSVSortOptions::SortCriteria> criteria(1);
    criteria[0].fName = PMString(field);
    // Taken as given: nothing here checks that it matches the field's name.
    criteria[0].fIndex = index;
    criteria[0].fAscending = kFalse;
    sort->SetCriteriaList(criteria);
}
