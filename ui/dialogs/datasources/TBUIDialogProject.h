#pragma once
// The data source a dialog was handed in its UID data (one reference), or nil.

#include "ITBProject.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"

inline ITBProject* QueryDialogProject(const IPMUnknown* dialog)
{
    InterfacePtr<IUIDData> data(dialog, IID_IUIDDATA);
    const UIDRef reference = data ? data->Get() : UIDRef();
    if (!reference.GetDataBase()) return nullptr;
    InterfacePtr<ITBProject> project(reference, IID_ITBPROJECT);
    return project.forget();
}
