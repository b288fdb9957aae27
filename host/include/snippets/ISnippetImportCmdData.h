#pragma once
// The data of kImportSnippetCmdBoss: the snippet's top-level items (in the snippet's own
// database, which must stay open while the command is processed) and the matrix that takes
// them from the snippet's pasteboard to the inner space of the parent (the command's item list).

#include "base/PMMatrix.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "snippets/SnippetsIDs.h"

class ISnippetImportCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISNIPPETIMPORTCMDDATA;

    virtual void Set(const UIDList& source, const PMMatrix& placement) = 0;
    // Forgets the source once the snippet's database is gone.
    virtual void Clear() = 0;
    virtual const UIDList& GetSource() const = 0;
    virtual PMMatrix GetPlacement() const = 0;
};
