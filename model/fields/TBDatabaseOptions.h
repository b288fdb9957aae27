#pragma once
// The database statement of a field and whether edits of the field are written back. A
// plain value that a field definition holds, with the same change tracking as the other
// option objects.

#include "base/BaseTypes.h"
#include "base/PMString.h"

class IPMStream;

class TBDatabaseOptions {
public:
    // No statement, no write-back, clean.
    TBDatabaseOptions();
    TBDatabaseOptions(const TBDatabaseOptions& other);
    // Statement, then update flag, through the setters.
    TBDatabaseOptions& operator=(const TBDatabaseOptions& other);
    bool16 operator==(const TBDatabaseOptions& other) const;
    bool16 operator!=(const TBDatabaseOptions& other) const { return !(*this == other); }

    bool16 GetUpdateDatabase() const { return fUpdateDatabase; }
    void SetUpdateDatabase(bool16 update);
    const PMString& GetStatement() const { return fStatement; }
    void SetStatement(const PMString& statement);

    bool16 GetDirty() const { return fDirty; }
    void SetDirty(bool16 dirty);
    int32 GetRevisionNumber() const { return fRevisionNumber; }

    void ReadWrite(IPMStream* stream);

private:
    bool16 fDirty = kFalse;
    int32 fRevisionNumber = 0;
    bool16 fUpdateDatabase = kFalse;
    PMString fStatement;
};
