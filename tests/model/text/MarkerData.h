#pragma once
// The marker attribute of a placed field, as tests and benchmarks put it on story runs.

#include "ITBTagBoundsAttrData.h"
#include "TBID.h"

#include "base/PMString.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

inline constexpr textchar kMarker = 0xFEFF;

// Null when the model plug-in is not loaded.
inline InterfacePtr<IPMUnknown> MakeMarkerData(int16 type, const PMString& field, const PMString& key,
                                               const PMString& project)
{
    InterfacePtr<ITBTagBoundsAttrData> data(
        static_cast<ITBTagBoundsAttrData*>(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA)));
    if (!data) return InterfacePtr<IPMUnknown>();
    data->SetType(type);
    data->SetFieldName(field);
    data->SetUniqueIdentifier(key);
    data->SetProjectName(project);
    return InterfacePtr<IPMUnknown>(data, IID_ITBTAGBOUNDSATTRDATA);
}
