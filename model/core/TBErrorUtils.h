#pragma once
// ITBErrorUtils on the utility boss. Stateless.

#include "ITBErrorUtils.h"
#include "objectmodel/CPMUnknown.h"

class TBErrorUtils : public CPMUnknown<ITBErrorUtils> {
public:
    explicit TBErrorUtils(IPMUnknown* boss);

    int32 GetErrorString(int32 code, PMString& message, const PMString* p1 = nullptr, const PMString* p2 = nullptr,
                         const PMString* p3 = nullptr, const PMString* p4 = nullptr) const override;

    // Replaces every `tag` in `message` by `value`, untranslated. A value holding the tag
    // is inserted as it is, not expanded again. GetErrorString fills all four tags in one
    // pass instead, so that no parameter's value is searched for another's tag either.
    void ReplaceParameter(const char* tag, const PMString& value, PMString& message) const;
};
