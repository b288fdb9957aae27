// The other vendor's catalogue attributes taken off text, as the utility boss offers it.

#include "IWWCatalogTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/ForeignFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextAttributeUtils.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

namespace {

class CatalogTextUtils : public CPMUnknown<IWWCatalogTextUtils> {
public:
    explicit CatalogTextUtils(IPMUnknown* boss) : CPMUnknown<IWWCatalogTextUtils>(boss) {}

    ErrorCode ClearCharacterAttribute(ITextModel* story, int32 start, uint32 length,
                                      const ClassID& attributeClass) override
    {
        if (!story) return kFailure;
        const int32 primary = story->GetPrimaryStoryThreadSpan();
        // The primary thread ends in the story's final paragraph mark, which is left as it is.
        if (start < primary && static_cast<uint32>(start) + length >= static_cast<uint32>(primary))
            length = static_cast<uint32>(primary - start - 1);
        Utils<ITextAttributeUtils> attributes;
        InterfacePtr<ICommand> clear(attributes
                                         ? attributes->QueryClearAttributeCmd(story, start, static_cast<int32>(length),
                                                                              attributeClass, kCharAttrStrandBoss)
                                         : nullptr);
        if (!clear) return kFailure;
        return CmdUtils::ProcessCommand(clear);
    }
};

}  // namespace

REGISTER_FOREIGN_IMPLEMENTATION(CatalogTextUtils, kWWCatalog_CatalogTextUtilsImpl_OBSOLETE_)
