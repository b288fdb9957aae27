#include "TBDatabaseOptions.h"

#include "base/IPMStream.h"

namespace {

constexpr int16 kDatabaseStreamVersion = 1;

}  // namespace

TBDatabaseOptions::TBDatabaseOptions()
{
    SetDirty(kFalse);
}

TBDatabaseOptions::TBDatabaseOptions(const TBDatabaseOptions& other)
{
    SetDirty(kFalse);
    *this = other;
}

TBDatabaseOptions& TBDatabaseOptions::operator=(const TBDatabaseOptions& other)
{
    if (&other == this) return *this;
    SetStatement(other.GetStatement());
    SetUpdateDatabase(other.GetUpdateDatabase());
    return *this;
}

bool16 TBDatabaseOptions::operator==(const TBDatabaseOptions& other) const
{
    return fStatement == other.fStatement && (fUpdateDatabase != 0) == (other.fUpdateDatabase != 0);
}

void TBDatabaseOptions::SetUpdateDatabase(bool16 update)
{
    const bool16 normalised = update ? kTrue : kFalse;
    if (normalised == fUpdateDatabase) return;
    SetDirty(kTrue);
    fUpdateDatabase = normalised;
}

void TBDatabaseOptions::SetStatement(const PMString& statement)
{
    if (statement == fStatement) return;
    SetDirty(kTrue);
    fStatement = statement;
}

void TBDatabaseOptions::SetDirty(bool16 dirty)
{
    fDirty = dirty;
    if (dirty) ++fRevisionNumber;
}

void TBDatabaseOptions::ReadWrite(IPMStream* stream)
{
    if (!stream) return;
    // Only one layout was ever written, so the stored version is not consulted.
    int16 version = kDatabaseStreamVersion;
    stream->XferInt16(version);
    stream->XferInt16(fUpdateDatabase);
    fStatement.ReadWrite(stream);
}
