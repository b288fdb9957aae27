#include "TBNonPersistentDSV.h"

#include "../dsv/TBDSVBlackBox.h"

#include "ITBDSV.h"
#include "ITBDSVBossID.h"
#include "ITBDSVData.h"
#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "TBError.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

namespace {

// A new object of the project's view class, reached as its view data (one reference).
ITBDSVData* NewViewObject(ITBProject* project)
{
    if (!project) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ITBDSVBossID> bossID(project, IID_ITBDSVBOSSID);
    if (!bossID) throw TBError(__FILE__, __LINE__);
    auto* data = static_cast<ITBDSVData*>(CreateObject(bossID->GetDSVBossClass(), IID_ITBDSVDATA));
    if (!data) throw TBError(__FILE__, __LINE__);
    return data;
}

}  // namespace

ITBDSV* TBNonPersistentDSV::QueryNonPersistentDSV2(ITBProject* project, TBError& error)
{
    try {
        InterfacePtr<ITBDSVData> data(NewViewObject(project));
        InterfacePtr<ITBDSVUtils> utils(data, IID_ITBDSVUTILS);
        InterfacePtr<ITBDSV> view(data, IID_ITBDSV);
        if (!utils || !view) throw TBError(__FILE__, __LINE__);
        if (!view->CanInitialise()) return nullptr;
        data->SetProjectName(project->GetProjectName());
        view->Initialise(kFalse);
        return view.forget();
    } catch (const TBError& failure) {
        error = failure;
        return nullptr;
    }
}

WideString TBNonPersistentDSV::GetBlackBoxDataSource(const UIDRef& item)
{
    WideString name;
    if (TBDSVBlackBox::GetDataSourceName(item, name) != kSuccess) return WideString();
    return name;
}
