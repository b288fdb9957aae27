// The host's data interface for a file. Like the other generic data, nothing declares it:
// bosses list it in their own resources. The "persist" form is saved with its object.

#include "base/IPMStream.h"
#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class FileDataImpl : public CPMUnknown<IFileData> {
public:
    explicit FileDataImpl(IPMUnknown* boss) : CPMUnknown<IFileData>(boss) {}

    void Set(const IDFile& file) override { fFile = file; }
    const IDFile& Get() const override { return fFile; }

private:
    IDFile fFile;
};

// Set journals the old file first, so that undo restores it; the path is saved as UTF-8.
class PersistFileDataImpl : public CPMUnknown<IFileData> {
public:
    explicit PersistFileDataImpl(IPMUnknown* boss) : CPMUnknown<IFileData>(boss) {}

    void Set(const IDFile& file) override
    {
        if (fFile == file) return;
        PreDirty();
        fFile = file;
    }
    const IDFile& Get() const override { return fFile; }
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        PMString path(fFile.GetPathString().c_str(), PMString::kDontTranslateDuringCall);
        path.ReadWrite(stream);
        if (stream->IsReading()) fFile = IDFile(std::filesystem::u8path(path.GetUTF8String()));
    }

private:
    IDFile fFile;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(FileDataImpl, kFileDataImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(PersistFileDataImpl, kPersistFileDataImpl)
