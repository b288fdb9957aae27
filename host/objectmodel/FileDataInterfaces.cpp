// The host's data interface for a file. Like the other generic data, nothing declares it:
// bosses list it in their own resources.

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

}  // namespace

REGISTER_HOST_IMPLEMENTATION(FileDataImpl, kFileDataImpl)
