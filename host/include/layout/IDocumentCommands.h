#pragma once
// The document life cycle as the plug-ins reach it, on the utility boss:
// Utils<IDocumentCommands>()->Open(&doc, file). Each call goes to the DocumentManager.

#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

struct NewDocumentSettings;

class IDocumentCommands : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCUMENTCOMMANDS;

    // `settings` null: the defaults.
    virtual ErrorCode New(UIDRef* document, const NewDocumentSettings* settings = nullptr) = 0;
    virtual ErrorCode Open(UIDRef* document, const IDFile& file) = 0;
    virtual ErrorCode Save(const UIDRef& document) = 0;
    virtual ErrorCode SaveAs(const UIDRef& document, const IDFile& file) = 0;
    virtual ErrorCode Close(const UIDRef& document) = 0;
};
