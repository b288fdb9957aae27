// Snippet files (snippets/ISnippetExport.h) imported as a resource: their page items come
// into the document as they were exported, on its first spread, so that a caller can take
// them from there into a frame. The snippet is no linked picture: it leaves no link.

#include "links/IImportProvider.h"
#include "links/LinksIDs.h"

#include "base/IPMStream.h"
#include "database/IDataBase.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IUIDListData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "snippets/ISnippetImport.h"

#include <array>
#include <cstring>

namespace {

class SnippetImportProvider : public CPMUnknown<IImportProvider> {
public:
    explicit SnippetImportProvider(IPMUnknown* boss) : CPMUnknown<IImportProvider>(boss) {}

    // Sure of a file that starts with the snippet signature, so that no text provider reads it.
    int32 CanImportThisStream(IPMStream* stream) override
    {
        std::array<uint8, 4> signature{};
        if (!stream || stream->XferBytes(signature.data(), 4) != 4) return kCannotImport;
        return std::memcmp(signature.data(), "TZSN", signature.size()) == 0 ? kCanImport : kCannotImport;
    }

    PMString GetFormatName(IPMStream*) override { return PMString("Snippet", PMString::kDontTranslateDuringCall); }

    ErrorCode ImportThis(IDataBase* db, IPMStream* stream, K2::UIFlags, UIDRef* imported, bool16* linkable) override
    {
        Utils<ISnippetImport> snippets;
        if (!db || !snippets) return kFailure;
        UIDList items(db);
        const ErrorCode result =
            snippets->ImportFromStream(stream, UIDRef(db, db->GetRootUID()), kSnippetImportPolicy, nullptr, nullptr, &items);
        if (result != kSuccess) return result;
        const UID made = db->NewUID(kSnippetImportResultBoss);
        InterfacePtr<IUIDListData> list(db, made, IID_IUIDLISTDATA);
        if (!list) return kFailure;
        list->Set(items);
        if (imported) *imported = UIDRef(db, made);
        if (linkable) *linkable = kFalse;
        return kSuccess;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(SnippetImportProvider, kSnippetImportProviderImpl)
