#pragma once
// The keys of data sources: the SHA-1 digest of each data source's SuppressedUI.xml. The
// scheme is kept for the files already written with it; it obfuscates, it does not
// protect (see ITBSecuritySettings).

#include "ITBSecuritySettings.h"

#include "objectmodel/CPMUnknown.h"

class TBSecuritySettings : public CPMUnknown<ITBSecuritySettings> {
public:
    explicit TBSecuritySettings(IPMUnknown* boss);

    void SetSecurityValue(int32 value) override;
    int32 GetSecurityValue() override;
    void GetEncryptionKey(const PMString& dataSourceName, PMString& key) override;
    int32 GetEncryptionKey(const IDFile& file, PMString& key) override;

private:
    int32 fSecurityValue = 0;
};
