#pragma once
// The first utility of the companion pagination module, on the utility boss only when the
// module is installed: it makes the helper that a versions run keeps while it lasts. The
// helper finds a library asset by name: its file in the asset folder and the page items it
// placed. Without the module a run goes on with no helper.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class ITBDSV;
class ITBProductGroupWrapper;
class ITBProject;
class UIDList;

class ITBPaginationHelper {
public:
    virtual ~ITBPaginationHelper() = default;
    // The asset's file and the page items it placed; false when the asset folder has none.
    virtual bool16 FindAsset(const PMString& assetName, PMString& file, UIDList& placedItems) = 0;
    // Takes away whatever the run's FindAsset calls placed; the end of a run that looked assets up.
    virtual void CleanUp() = 0;
    // The asset's file alone, nothing placed; false when the asset folder has none.
    virtual bool16 FindAssetFile(const PMString& assetName, PMString& file) = 0;
};

class ITBPaginationHelperUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPAGINATIONHELPERUTILS;

    // A new helper for the document, its asset folder and the project; the caller deletes it.
    virtual ITBPaginationHelper* CreatePaginationHelper(const UIDRef& document, const PMString& assetPath,
                                                        ITBProject* project) = 0;
    // Paginates the records of the view (of the wrapper's products) into the document by the
    // pagination rules; `flag` is -1 in every call of the plug-ins. 0 on success, else an
    // error code with the reason in `error`.
    virtual ErrorCode Paginate(const UIDRef& document, ITBProject* project, ITBDSV* view,
                               ITBProductGroupWrapper* wrapper, PMString& error, int32 flag) = 0;
    // The same by the masters' pagination; `mode` is 1 in every call of the plug-ins.
    virtual ErrorCode PaginateMasters(const UIDRef& document, int32 mode, ITBProject* project, ITBDSV* view,
                                      ITBProductGroupWrapper* wrapper, PMString& error) = 0;
};
