// Host objects whose inner working no plug-in logic depends on: they do what little is
// theirs and record what they were asked, so that tests can see it.

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IFileNameObject.h"
#include "objectmodel/IObjectStreaming.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

std::vector<IDFile>& HandedFiles()
{
    static std::vector<IDFile> files;
    return files;
}

std::vector<std::string>& StreamingCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

class FileNameObjectImpl : public CPMUnknown<IFileNameObject> {
public:
    explicit FileNameObjectImpl(IPMUnknown* boss) : CPMUnknown<IFileNameObject>(boss) {}

    void SetFile(const IDFile& file) override
    {
        fFile = file;
        HandedFiles().push_back(file);
    }
    const IDFile& GetFile() const override { return fFile; }

private:
    IDFile fFile;
};

class ObjectStreamingImpl : public CPMUnknown<IObjectStreaming> {
public:
    explicit ObjectStreamingImpl(IPMUnknown* boss) : CPMUnknown<IObjectStreaming>(boss) {}

    void Read(IPMStream*, int32 a, int32 b, int32 c) override
    {
        StreamingCalls().push_back("read " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    }
    void Write(IPMStream*, int32 a) override { StreamingCalls().push_back("write " + std::to_string(a)); }
};

}  // namespace

namespace FileNameObjects {
const std::vector<IDFile>& Handed()
{
    return HandedFiles();
}
void Clear()
{
    HandedFiles().clear();
}
}  // namespace FileNameObjects

namespace ObjectStreamingCalls {
const std::vector<std::string>& Recorded()
{
    return StreamingCalls();
}
void Clear()
{
    StreamingCalls().clear();
}
}  // namespace ObjectStreamingCalls

REGISTER_HOST_IMPLEMENTATION(FileNameObjectImpl, kFileNameObjectImpl)
REGISTER_HOST_IMPLEMENTATION(ObjectStreamingImpl, kObjectStreamingImpl)
