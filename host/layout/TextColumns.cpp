/*
 * Stores a text frame's column count and gutter, of which ColumnBounds reads the gutter to space
 * the columns while taking their number from the frame's children.
 */
#include "layout/ITextColumns.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class TextColumns : public CPMUnknown<ITextColumns> {
public:
    explicit TextColumns(IPMUnknown* boss) : CPMUnknown<ITextColumns>(boss) {}

    int32 GetNumberOfColumns() const override { return fCount; }
    PMReal GetGutter() const override { return fGutter; }

    void SetNumberOfColumns(int32 count) override
    {
        // Setting the value already held returns before PreDirty, so it does not mark the object
        // as changed.
        if (count == fCount) return;
        PreDirty();
        fCount = count;
    }
    void SetGutter(const PMReal& gutter) override
    {
        if (gutter == fGutter) return;
        PreDirty();
        fGutter = gutter;
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        // Count, then gutter, is the stored order for reading and writing alike.
        stream->XferInt32(fCount);
        fGutter.ReadWrite(stream);
    }

private:
    int32 fCount = 1;
    PMReal fGutter = 12.0;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TextColumns, kTextColumnsImpl)
