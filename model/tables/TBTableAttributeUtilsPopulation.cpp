// TBTableAttributeUtils: the population data a table keeps in its label, and labels on the
// cells of an area.

#include "TBTableAttributeUtils.h"

#include "ITBTablePopulationData.h"
#include "TBError.h"
#include "TBTableUtils.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "scripting/IScriptLabel.h"

// Gives null for a null table or a label without the tbscript tag, so a caller must allow for
// tables with no data. The label has to be set before Read, which works on it. The result is a
// reference the caller must release; when Read reports an error, the object is released and the
// error thrown.
ITBTablePopulationData* TBTableAttributeUtils::QueryTablePopulationData(ITableModel* table)
{
    if (!table) return nullptr;
    const PMString label = TBTableUtils::GetTableScriptLabel(table, PMString(IScriptLabel::kDefaultScriptLabelKey));
    if (!label.Contains(PMString("<tbscript>", PMString::kDontTranslateDuringCall))) return nullptr;
    InterfacePtr<ITBTablePopulationData> data(
        static_cast<ITBTablePopulationData*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
    if (!data) throw TBError(__FILE__, __LINE__);
    data->SetScriptLabel(label);
    PMString error;
    if (const int32 code = data->Read(error); code != 0) throw TBError(code, error, kTrue);
    return data.forget();
}

ErrorCode TBTableAttributeUtils::SetScriptLabel(ITableModel* table, const GridArea& area, const PMString& key,
                                                const PMString& value)
{
    // StoreRecord writes its option XML through this call.
    return TBTableUtils::SetScriptLabel(table, area, key, value);
}
