#pragma once
// The database statement of a field and whether edits of the field are written back. A
// plain value that a field definition holds, with the same change tracking as the other
// option objects. Everything but the stream form is inline: the user interface edits a copy
// without linking the model.

#include "base/BaseTypes.h"
#include "base/PMString.h"

class IPMStream;

class TBDatabaseOptions {
public:
    // No statement, no write-back, clean.
    TBDatabaseOptions() = default;
    TBDatabaseOptions(const TBDatabaseOptions& other) { *this = other; }
    // Statement, then update flag, through the setters.
    TBDatabaseOptions& operator=(const TBDatabaseOptions& other)
    {
        if (&other == this) return *this;
        SetStatement(other.GetStatement());
        SetUpdateDatabase(other.GetUpdateDatabase());
        return *this;
    }
    bool16 operator==(const TBDatabaseOptions& other) const
    {
        return fStatement == other.fStatement && (fUpdateDatabase != 0) == (other.fUpdateDatabase != 0);
    }
    bool16 operator!=(const TBDatabaseOptions& other) const { return !(*this == other); }

    bool16 GetUpdateDatabase() const { return fUpdateDatabase; }
    void SetUpdateDatabase(bool16 update)
    {
        const bool16 normalised = update ? kTrue : kFalse;
        if (normalised == fUpdateDatabase) return;
        SetDirty(kTrue);
        fUpdateDatabase = normalised;
    }
    const PMString& GetStatement() const { return fStatement; }
    void SetStatement(const PMString& statement)
    {
        if (statement == fStatement) return;
        SetDirty(kTrue);
        fStatement = statement;
    }

    bool16 GetDirty() const { return fDirty; }
    void SetDirty(bool16 dirty)
    {
        fDirty = dirty;
        if (dirty) ++fRevisionNumber;
    }
    int32 GetRevisionNumber() const { return fRevisionNumber; }

    void ReadWrite(IPMStream* stream);

private:
    bool16 fDirty = kFalse;
    int32 fRevisionNumber = 0;
    bool16 fUpdateDatabase = kFalse;
    PMString fStatement;
};
