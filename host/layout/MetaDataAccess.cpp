#include "layout/IMetaDataAccess.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

#include <cstring>

namespace {

class MetaDataAccess : public CPMUnknown<IMetaDataAccess> {
public:
    explicit MetaDataAccess(IPMUnknown* boss) : CPMUnknown<IMetaDataAccess>(boss) {}

    void WriteXMP(IPMStream* stream, bool16 first, bool16 second, bool16 third, bool16 fourth) override
    {
        const auto flag = [](bool16 on) { return on ? "t" : "f"; };
        fRecord.push_back(std::string("write ") + flag(first) + "," + flag(second) + "," + flag(third) + "," +
                          flag(fourth));
        if (!stream) return;
        std::string block(kFixedBlock);
        stream->XferBytes(block.data(), static_cast<int32>(block.size()));
    }
    const std::vector<std::string>& GetRecord() const override { return fRecord; }

private:
    std::vector<std::string> fRecord;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(MetaDataAccess, kMetaDataAccessImpl)
