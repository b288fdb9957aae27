#include "layout/IMasterSpread.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class MasterSpread : public CPMUnknown<IMasterSpread> {
public:
    explicit MasterSpread(IPMUnknown* boss) : CPMUnknown<IMasterSpread>(boss) {}

    PMString GetPrefix() const override { return fPrefix; }
    PMString GetBaseName() const override { return fBaseName; }
    PMString GetName() const override
    {
        PMString name(fPrefix);
        name.Append("-");
        name.Append(fBaseName);
        name.SetTranslatable(kFalse);
        return name;
    }

    void SetName(const PMString& prefix, const PMString& baseName) override
    {
        PreDirty();
        fPrefix = prefix;
        fBaseName = baseName;
        Untranslatable();
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        fPrefix.ReadWrite(stream);
        fBaseName.ReadWrite(stream);
        if (stream->IsReading()) Untranslatable();
    }

private:
    void Untranslatable()
    {
        fPrefix.SetTranslatable(kFalse);
        fBaseName.SetTranslatable(kFalse);
    }

    PMString fPrefix;
    PMString fBaseName;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(MasterSpread, kMasterSpreadImpl)
