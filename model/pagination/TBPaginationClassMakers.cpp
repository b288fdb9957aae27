// The class factory's makers of the product template's wrappers.

#include "TBClassMakers.h"
#include "TBGroupWrapper.h"
#include "TBProductWrapper.h"
#include "TBTopLevelGroupWrapper.h"

// The return types are spelled out so that the three makers hand out ITBProductGroupWrapper
// pointers, whichever class they create. No reference is added here; the new object goes to the
// caller as it is.
REGISTER_CLASS_MAKER(fNewTopLevelGroupWrapper, [](ITBProject* project) -> ITBProductGroupWrapper* {
    return new TBTopLevelGroupWrapper(kFalse, project);
})
REGISTER_CLASS_MAKER(fNewGroupWrapper,
                     [](int16 wrapperFlag) -> ITBProductGroupWrapper* { return new TBGroupWrapper(wrapperFlag); })
REGISTER_CLASS_MAKER(fNewProductWrapper,
                     [](ITBProject* project, ITBRecord* record, int16 wrapperFlag) -> ITBProductGroupWrapper* {
                         return new TBProductWrapper(project, record, wrapperFlag);
                     })
