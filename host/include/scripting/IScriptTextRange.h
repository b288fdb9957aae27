#pragma once
// The range of a story that a text script object (kTextScriptBoss) stands for.

#include "base/BaseTypes.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "scripting/ScriptingIDs.h"

class IScriptTextRange : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISCRIPTTEXTRANGE;

    virtual void Set(const UIDRef& story, int32 start, int32 length) = 0;
    virtual UIDRef GetStory() const = 0;
    virtual int32 GetStart() const = 0;
    virtual int32 GetLength() const = 0;
};
