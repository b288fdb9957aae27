#pragma once
// The catalogue's product tree grouped by Category, as the demos that place or walk groups
// use it.

#include "DemoText.h"
#include "ITBDSV.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVUtils.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ListedView.h"
#include "TBRefCountedPtr.h"

// The tree of `view`, which the caller keeps while the tree is used; null when the view or
// one of its parts is missing or it gives no tree.
inline TBRefCountedPtr<ITBProductGroupWrapper> QueryCategoryTree(const ListedView& view)
{
    InterfacePtr<ITBDSV> dsv = view.Part<ITBDSV>();
    InterfacePtr<ITBDSVUtils> utils = view.Part<ITBDSVUtils>();
    InterfacePtr<ITBDSVGroupOptions> group = view.Part<ITBDSVGroupOptions>();
    InterfacePtr<ITBProductGroupWrapperFactory> factory = view.Part<ITBProductGroupWrapperFactory>();
    if (!dsv || !utils || !group || !factory) return TBRefCountedPtr<ITBProductGroupWrapper>(nullptr, kFalse);
    dsv->Initialise(kFalse);
    ITBDSVGroupOptions::GroupCriteria byCategory;
    byCategory.fField = Plain("Category");
    byCategory.fDisplay = Plain("Category");
    group->SetCriteriaList({byCategory});
    utils->ApplySort();
    return TBRefCountedPtr<ITBProductGroupWrapper>(factory->QueryWrapperForAll(), kFalse);
}
