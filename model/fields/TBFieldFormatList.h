#pragma once
// The workspace's catalogue of numeric formats (see ITBFieldFormatList). The twenty
// built-in formats come from the constructor on every start; only the user-defined ones
// are streamed with the workspace.

#include "ITBFieldFormatList.h"
#include "objectmodel/CPMUnknown.h"

#include <vector>

class IPMStream;

class TBFieldFormatList : public CPMUnknown<ITBFieldFormatList> {
public:
    explicit TBFieldFormatList(IPMUnknown* boss);

    void Append(const TBNumericOptions& options, bool16 isUserDefined) override;
    int32 Length() const override { return static_cast<int32>(fFormats.size()); }
    const TBNumericOptions& GetByIndex(int32 index) const override;
    const TBNumericOptions& GetNthOneOfThisCategory(int32 n,
                                                    const TBNumericOptions::eFormatCategory& category) const override;
    const TBNumericOptions& GetDefaultForThisCategory(const TBNumericOptions::eFormatCategory& category) const override;
    bool16 FindMatch(const TBNumericOptions& options, TBNumericOptions& out) const override;
    bool16 FindByMask(const TBNumericOptions& options, TBNumericOptions& out) const override;
    bool16 FindMatch(const PMString& text, TBNumericOptions& out) const override;
    int32 FindIndexByNameAndCategory(const PMString& name,
                                     const TBNumericOptions::eFormatCategory& category) const override;
    void ApplyDefaults(TBNumericOptions& options) const override;
    void ProcessAddExampleCmd(const PMString& mask) override;
    void SetXMLConfigurationTimestamp(uint64 timestamp) override { fXMLConfigurationTimestamp = timestamp; }
    uint64 GetXMLConfigurationTimestamp() const override { return fXMLConfigurationTimestamp; }

    int32 CountUserDefined() const;
    // Removes every user-defined entry, from the last to the first.
    void PurgeUserDefined();
    void ConsistencyCheck() const {}

    // Version, count of user-defined formats, then those formats. Reading replaces the
    // user-defined entries held.
    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    void AddBuiltInFormats();

    std::vector<TBNumericOptions> fFormats;
    std::vector<int16> fUserDefined;
    std::vector<TBNumericOptions> fCategoryDefaults;
    uint64 fXMLConfigurationTimestamp = 0;
};
