/*
 * Builds a readable description of a table option attribute: a fixed prefix, a name looked up by
 * the attribute's class, and its value. One implementation serves many attribute classes, so it
 * finds the form of the value by asking its own object for one data interface after another.
 */
#include "TBTableAttrReport.h"

#include "ITBAllowSingleInstanceData.h"
#include "ITBMergeCellsCellAttrib.h"
#include "TBID.h"

#include "objectmodel/Boss.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IRealNumberData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBTableAttrReport, kTBTableAttrReportImpl)

namespace {

const char* TableAttrReportName(ClassID cls)
{
    struct Named {
        ClassID cls;
        const char* name;
    };
    // A class added to the attributes needs an entry here, or its description carries the name
    // "unknown".
    static const Named kNames[] = {
        {kTBRowPopulateWithAttrBoss, "populatewith"},
        {kTBRowTypeAttrBoss, "rowtype"},
        {kTBRowGroupNameAttrBoss, "groupname"},
        {kTBRowAllowSingleInstanceAttrBoss, "allowsingle"},
        {kTBRowDeleteAttrBoss, "rowdelete"},
        {kTBColumnWidthAttrBoss, "width"},
        {kTBColumnDeleteAttrBoss, "columndelete"},
        {kTBColumnAlignAttrBoss, "align"},
        {kTBColumnMinWidthAttrBoss, "minwidth"},
        {kTBColumnMaxWidthAttrBoss, "maxwidth"},
        {kTBColumnWidthFieldNameAttrBoss, "fieldname"},
        {kTBCellHorizMergeAttrBoss, "horizontalmerge"},
        {kTBCellVertMergeAttrBoss, "verticalmerge"},
        {kTBCellStyleFieldNameAttrBoss, "cellstylefield"},
    };
    for (const Named& named : kNames)
        if (named.cls == cls) return named.name;
    return "unknown";
}

}  // namespace

void TBTableAttrReport::AppendDescription(PMString* description, IDataBase*, const AttributeBossList*) const
{
    if (!description) return;
    description->Append("table option ");
    // The class is that of the object this implementation sits on, which is what tells the
    // attributes apart.
    description->Append(TableAttrReportName(::GetClass(this)));
    description->Append(" ");
    // The first interface found decides and the rest are not asked, so the order matters for an
    // object with several. A row type attribute whose IIntData holds 2 reads "table option rowtype
    // 2"; an object with none of them ends after the name and a space.
    if (InterfacePtr<IIntData> value(this, IID_IINTDATA); value) {
        description->AppendNumber(value->Get());
    } else if (InterfacePtr<IRealNumberData> real(this, IID_IREALNUMBERDATA); real) {
        description->AppendNumber(real->Get());
    } else if (InterfacePtr<IStringData> text(this, IID_ISTRINGDATA); text) {
        // The quotes keep an empty text visible, as "".
        description->Append("\"");
        description->Append(text->Get());
        description->Append("\"");
    } else if (InterfacePtr<ITBAllowSingleInstanceData> allow(this, IID_ITBALLOWSINGLEINSTANCEDATA); allow) {
        // With TBTableAttrBoolData behind the interface, a value that was not set reads "true",
        // since its Get counts 0xFF as yes.
        description->Append(allow->Get() ? "true" : "false");
    } else if (InterfacePtr<ITBMergeCellsCellAttrib> merge(this, IID_ITBMERGECELLSCELLATTRIB); merge) {
        description->AppendNumber(static_cast<int32>(merge->Get()));
    }
}
