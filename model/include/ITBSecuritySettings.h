#pragma once
// The keys of data sources, on the session. A data source's key is the SHA-1 digest (40
// lower-case hexadecimal characters) of the bytes of its "SuppressedUI.xml". The key is
// stored nowhere; it is computed from the file each time it is asked for.
//
// The key lies beside the data it opens, so what it protects is obfuscated, not
// encrypted: anyone with the data source folder can open it. A data source whose
// SuppressedUI.xml was changed or replaced no longer opens with the key it was written
// with; readers report that as kTBDataSourceKeyMismatchErr.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class IDFile;
class PMString;

class ITBSecuritySettings : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBSECURITYSETTINGS;

    // A value kept for the caller; nothing here reads it.
    virtual void SetSecurityValue(int32 value) = 0;
    virtual int32 GetSecurityValue() = 0;
    // The key of the named data source; empty when it has none (no workspace, no
    // SuppressedUI.xml, or a file that gives no key).
    virtual void GetEncryptionKey(const PMString& dataSourceName, PMString& key) = 0;
    // The key from `file`: 0 when read, 2 when the file cannot be read or is empty
    // (`key` is then left as it was).
    virtual int32 GetEncryptionKey(const IDFile& file, PMString& key) = 0;
};
