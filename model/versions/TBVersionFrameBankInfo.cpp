// ITBVersionFrameBankInfo of a document: counts of the bank its version data keeps.

#include "ITBVersionFrameBankInfo.h"
#include "TBVersionData.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

// Holds no counts of its own: each call looks the bank up afresh through the version data on the
// same boss.
class TBVersionFrameBankInfo : public CPMUnknown<ITBVersionFrameBankInfo> {
public:
    explicit TBVersionFrameBankInfo(IPMUnknown* boss) : CPMUnknown<ITBVersionFrameBankInfo>(boss) {}

    int32 CountOverrides() const override
    {
        // Counts slots, not frames; a slot whose collection is empty still counts.
        return Count([](const auto& bank) { return bank.fOverrides.size(); });
    }
    int32 CountEmptyOverrides() const override
    {
        return Count([](const auto& bank) { return bank.fEmptyOverrides.size(); });
    }
    int32 CountFormattingRuleAssets() const override
    {
        return Count([](const auto& bank) { return bank.fFormattingRuleAssets.size(); });
    }
    int32 CountLibraryAssets() const override
    {
        return Count([](const auto& bank) { return bank.fLibraryAssets.size(); });
    }

private:
    template <class F>
    int32 Count(F size) const
    {
        InterfacePtr<ITBVersionData> versions(this, IID_ITBVERSIONDATA);
        // The bank is reachable only through the concrete class, not the interface. A missing
        // interface or another implementation of it gives null here, and the count is then 0
        // rather than an error.
        const auto* data = dynamic_cast<const TBVersionData*>(versions.get());
        return data ? static_cast<int32>(size(data->GetAssetBank())) : 0;
    }
};

REGISTER_IMPLEMENTATION(TBVersionFrameBankInfo, kTBVersionFrameBankInfoImpl)
