/*
 * Each request is resolved afresh from the front document: its version data leads to the linked
 * project on one side and to the temporary view on the other, and the interfaces the panel wants
 * are queried off those two. Nothing is cached, so another front document shows at the next call.
 * A missing document, interface or link passes down the chain as nil.
 */
#include "TBVersionsPanelUtils.h"

#include "ITBDSV.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBTableController.h"
#include "ITBVersionData.h"
#include "TBID.h"
#include "TBVersionData.h"

#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

REGISTER_IMPLEMENTATION(TBVersionsPanelUtils, kTBVersionsPanelUtilsImpl)

ITBVersionData* TBVersionsPanelUtils::QueryFrontVersionData()
{
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    return front ? InterfacePtr<ITBVersionData>(front, IID_ITBVERSIONDATA).forget() : nullptr;
}

ITBProject* TBVersionsPanelUtils::QueryProject() const
{
    InterfacePtr<ITBVersionData> versions(QueryFrontVersionData());
    // The linked project is reached through the concrete class, so version data of another
    // implementation gives no project.
    auto* data = dynamic_cast<TBVersionData*>(versions.get());
    ITBProject* project = data ? data->GetLinkedProject() : nullptr;
    // Querying adds the reference that forget() hands to the caller; the plain pointer above is
    // not released here.
    return project ? InterfacePtr<ITBProject>(project, IID_ITBPROJECT).forget() : nullptr;
}

ITBDSVUtils* TBVersionsPanelUtils::QueryDSVUtils() const
{
    InterfacePtr<ITBVersionData> versions(QueryFrontVersionData());
    // Passing kTrue refills the view and reselects its rows on every call; nil lists mean the
    // selected versions and slots.
    InterfacePtr<ITBDSV> view(versions ? versions->QueryTempDSV(kTrue, nullptr, nullptr, ITBVersionData::kSlotWantAll)
                                       : nullptr);
    return view ? InterfacePtr<ITBDSVUtils>(view, IID_ITBDSVUTILS).forget() : nullptr;
}

ITBDSVFieldViewList* TBVersionsPanelUtils::QueryDSVFieldViewList() const
{
    InterfacePtr<ITBDSVUtils> utils(QueryDSVUtils());
    return utils ? InterfacePtr<ITBDSVFieldViewList>(utils, IID_ITBDSVFIELDVIEWLIST).forget() : nullptr;
}

ITBProjectUtils* TBVersionsPanelUtils::QueryProjectUtils() const
{
    InterfacePtr<ITBProject> project(QueryProject());
    return project ? InterfacePtr<ITBProjectUtils>(project, IID_ITBPROJECTUTILS).forget() : nullptr;
}

ITBTableController* TBVersionsPanelUtils::QueryTableController() const
{
    InterfacePtr<ITBDSVUtils> utils(QueryDSVUtils());
    return utils ? utils->QueryTableController() : nullptr;
}
