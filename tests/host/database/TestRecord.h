#pragma once
// Persistent test implementations and the fixture the database tests share: a record
// (number, text, reference to another object) and a label on one class, and a
// non-persistent counter beside them.

#include "base/PMString.h"
#include "database/ChangeJournal.h"
#include "database/IDataBase.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfacePtr.h"

#include <gtest/gtest.h>

#include <filesystem>

class ITestRecord : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID{0x7501};
    virtual void Set(int32 number, const PMString& text, UID link) = 0;
    virtual int32 GetNumber() const = 0;
    virtual PMString GetText() const = 0;
    virtual UID GetLink() const = 0;
};

class ITestLabel : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID{0x7502};
    virtual void SetLabel(const PMString& label) = 0;
    virtual PMString GetLabel() const = 0;
};

class ITestCounter : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID{0x7503};
    int32 fCount = 0;
};

constexpr ClassID kTestRecordClass{0x7501};
constexpr ClassID kTestPlainClass{0x7502};  // a record without the label
constexpr PMIID IID_ITESTRECORD = ITestRecord::kDefaultIID;
constexpr PMIID IID_ITESTLABEL = ITestLabel::kDefaultIID;
constexpr PMIID IID_ITESTCOUNTER = ITestCounter::kDefaultIID;
constexpr ImplementationID kTestRecordImpl{0x7501};
constexpr ImplementationID kTestLabelImpl{0x7502};
constexpr ImplementationID kTestCounterImpl{0x7503};

// Records built since the last reset: shows whether objects were instantiated.
int32& TestRecordsBuilt();

class DataBaseTestBase : public ::testing::Test {
public:

    // Registers the test classes and every host implementation but those in `absent`,
    // as when the plug-in providing them is not loaded.
    static void RegisterModel(std::vector<ImplementationID> absent = {}, bool declareRecordClass = true);

    static UID NewRecord(IDataBase* db, int32 number, const char* text, UID link = kInvalidUID);
    static InterfacePtr<ITestRecord> Record(IDataBase* db, UID uid) { return InterfacePtr<ITestRecord>(db, uid, IID_ITESTRECORD); }
    // "number text link" of a record, or "none".
    static std::string Describe(IDataBase* db, UID uid);
    static std::vector<uint8> FileBytes(const std::filesystem::path& file);

protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path fFolder;
};
