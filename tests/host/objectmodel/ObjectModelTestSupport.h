#pragma once
// Shared by the plug-in, utility, service and data-interface tests: a fixture that
// starts the object model as the host does and stops it after each test, and a
// scratch folder.

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModelStartup.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

class ObjectModelFixture : public ::testing::Test {
protected:
    void SetUp() override { StartObjectModel(); }
    void TearDown() override { StopObjectModel(); }
};

// Records of a test's own factory list, for plug-in objects linked into the test program:
//   InterfaceFactory*& MyFactories()
//   {
//       static std::array records{TestRecord<A>(kAImpl), TestRecord<B>(kBImpl)};
//       static InterfaceFactory* head = LinkTestRecords(records);
//       return head;
//   }
template <class Impl>
size_t SizeOfTestImplementation()
{
    return sizeof(Impl);
}

template <class Impl>
InterfaceFactory TestRecord(ImplementationID impl)
{
    return InterfaceFactory{impl, &CreateImplementation<Impl>, &DestroyImplementation<Impl>, &SizeOfTestImplementation<Impl>};
}

template <size_t N>
InterfaceFactory* LinkTestRecords(std::array<InterfaceFactory, N>& records)
{
    for (size_t i = 0; i + 1 < N; ++i) records[i].fNext = &records[i + 1];
    return N ? &records[0] : nullptr;
}

// A fresh, empty folder, removed with its contents at the end of the scope.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tz-objectmodel-XXXXXX").string();
        fPath = mkdtemp(pattern.data());
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(fPath, ignored);
    }
    const std::filesystem::path& Path() const { return fPath; }

private:
    std::filesystem::path fPath;
};
