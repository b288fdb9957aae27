/*
 * Lists the workspace's data sources as indented text and turns a link's condition tree into one
 * line. The listing gets the names from the project manager, tastes each one for its provider,
 * then reads its configuration for members and links. A source with neither gets just its name
 * line; the others are also opened so that their rows can be printed. Condition text is built by
 * recursion, from the comparisons up through the and/or groups around them.
 */
#include "DataSourcesPrint.h"

#include "ITBDSVFilter.h"
#include "ITBExternalDataLink.h"
#include "ITBExternalDataLinkCondition.h"
#include "ITBExternalDataManager.h"
#include "ITBExternalDataSource.h"
#include "ITBField.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <ostream>
#include <string>

namespace {

// The comparison's operator as the condition edit dialog names it.
const char* SourcesPrintOperator(int32 code)
{
    switch (code) {
        case ITBDSVFilter::kGreaterThan:
            return "greater than";
        case ITBDSVFilter::kGreaterThanEquals:
            return "greater than or equal to";
        case ITBDSVFilter::kLessThan:
            return "less than";
        case ITBDSVFilter::kLessThanEquals:
            return "less than or equal to";
        case ITBDSVFilter::kNotEquals:
            return "not equal to";
        case ITBDSVFilter::kEquals:
            return "equal to";
        case ITBDSVFilter::kContains:
            return "contains";
        case ITBDSVFilter::kDoesNotContain:
            return "does not contain";
        case ITBDSVFilter::kRegularExpression:
            return "matches";
        case ITBDSVFilter::kIsEmpty:
            return "is empty";
        case ITBDSVFilter::kIsNotEmpty:
            return "is not empty";
        // This code and the next are matched as bare numbers, so the switch has to run on an int32
        // and not on the operand enum.
        case 132:
            return "is not";
        case 133:
            return "is";
    }
    // An unlisted code still gives a printable text, so the line around it stays whole.
    return "?";
}

}  // namespace

// Calls itself for each child of a group, so nested groups come out as nested brackets. An empty
// comparison inside a group is written as "none" in its place, and a group without children as
// "and()" or "or()".
std::string DescribeLinkCondition(const ITBExternalDataLinkCondition& node)
{
    if (node.GetType() == ITBExternalDataLinkCondition::eComparison) {
        int32 kind = 0;
        PMString lhs, rhs;
        ITBDSVFilter::eOperand op = ITBDSVFilter::kEquals;
        node.GetComparisonParameters(kind, lhs, op, rhs);
        // A relationship's root without conditions holds an empty comparison.
        if (lhs.IsEmpty() && rhs.IsEmpty()) return "none";
        std::string text = lhs.GetUTF8String() + " " + SourcesPrintOperator(op);
        // These two operators take no right side, so whatever the node holds there is left out:
        // "Details.Colour is empty".
        if (op == ITBDSVFilter::kIsEmpty || op == ITBDSVFilter::kIsNotEmpty) return text;
        // Quotes tell a fixed value from a field name: kFieldWithValue with the right side red
        // gives "Details.Colour equal to 'red'", while another kind gives the bare name, as in
        // "Details.SKU is Catalogue.SKU".
        return text + " " +
               (kind == ITBExternalDataLinkCondition::kFieldWithValue ? "'" + rhs.GetUTF8String() + "'"
                                                                       : rhs.GetUTF8String());
    }
    // A type that is neither a comparison nor eOr is written as "and(".
    std::string text = node.GetType() == ITBExternalDataLinkCondition::eOr ? "or(" : "and(";
    bool first = true;
    for (const auto& child : node) {
        if (!child) continue;
        text += (first ? "" : ", ") + DescribeLinkCondition(*child);
        // Cleared after a child has been written, not by the loop's index, so a null child at the
        // front leaves no stray comma.
        first = false;
    }
    return text + ")";
}

namespace {

const char* OnOff(bool16 value) { return value ? "on" : "off"; }

// Each row of the opened data source, its fields' raw contents in their order.
void SourcesPrintRows(ITBProjectManager* manager, const PMString& name, std::ostream& out)
{
    InterfacePtr<ITBProject> opened(manager->QueryProjectByName(name, 1));
    InterfacePtr<ITBRecordList> rows(opened, IID_ITBRECORDLIST);
    // A project that does not open and one without a record list both end here, with the same
    // message.
    if (!rows) {
        out << "    rows: the data source does not open\n";
        return;
    }
    // The count is the list's own length; a null row is passed over below but still counted here.
    out << "    rows (" << rows->Length() << "):\n";
    for (int32 r = 0; r < rows->Length(); ++r) {
        ITBRecord* row = rows->GetAt(r);
        if (!row) continue;
        std::string line;
        for (int32 f = 0; f < row->GetNumberOfFields(); ++f) {
            const ITBField* field = row->GetFieldAt(static_cast<int16>(f));
            if (!field) continue;
            // The separator depends on the text so far, so skipped fields leave no gap: two fields
            // give "SKU=A1 | Name=Lamp".
            line += (line.empty() ? "" : " | ") + field->GetName().GetUTF8String() + "=" +
                    field->GetContent().GetUTF8String();
        }
        out << "      " << line << "\n";
    }
}

}  // namespace

void PrintDataSources(std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    K2Vector<PMString> names;
    if (!manager || !manager->ListAllProjects(names, kFalse, kTrue)) {
        out << "The workspace's data sources cannot be listed.\n";
        return;
    }
    out << "The data sources:\n";
    for (const PMString& name : names) {
        PMString provider;
        bool16 isTemplate = kFalse;
        // The result is not checked: provider starts empty for each name, so a source that yields
        // none is printed with "()" and the listing goes on.
        manager->TasteProject(name, kTrue, provider, isTemplate);
        out << "  \"" << name.GetUTF8String() << "\" (" << provider.GetUTF8String() << ")\n";
        InterfacePtr<ITBProject> project(manager->QueryProjectConfigurationByName(name));
        InterfacePtr<ITBExternalDataManager> external(project, IID_ITBEXTERNALDATAMANAGER);
        // Plain sources stop here, before their rows are read. Either count is enough to go on, so
        // a source with links but no members is still described.
        if (!external || (external->GetExternalDataSourceCount() == 0 && external->GetExternalDataLinkCount() == 0))
            continue;
        out << "    data source field \"" << external->GetDataSourceFieldName().GetUTF8String() << "\"\n";
        for (int32 i = 0; i < external->GetExternalDataSourceCount(); ++i) {
            const auto member = external->GetNthExternalDataSource(i);
            if (!member) continue;
            out << "    member \"" << member->GetName().GetUTF8String() << "\": fields \""
                << member->GetFieldPrefix().GetUTF8String() << "\", keys \"" << member->GetKeyPrefix().GetUTF8String()
                << "\", auto-sync " << OnOff(member->GetSynchronizeAutomatically()) << "\n";
        }
        for (int32 i = 0; i < external->GetExternalDataLinkCount(); ++i) {
            const auto link = external->GetNthExternalDataLink(i);
            if (!link) continue;
            const auto condition = link->GetCondition();
            // A link without a condition object reads the same as one whose root is an empty
            // comparison: "none".
            out << "    link " << link->GetLinkID() << ": parent " << link->GetParentLinkID() << ", source \""
                << link->GetDataSourceName().GetUTF8String() << "\", join type " << link->GetJoinType()
                << ", condition " << (condition ? DescribeLinkCondition(*condition) : std::string("none")) << "\n";
        }
        SourcesPrintRows(manager, name, out);
    }
}
