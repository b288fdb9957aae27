// A form field's population settings: read from its label's XML text and written back.

#include "ModelHostTest.h"

#include "ITBSplinePopulationData.h"
#include "TBError.h"
#include "TBID.h"

#include "base/WideString.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

namespace {

// Feeds label text to a fresh population object, reads it, and compares the resulting field name
// and value. The second test goes the other way: it sets the options, writes them, and passes the
// text to a new object. A label without the expected element reads as empty options, while
// unclosed markup throws.
class TBSplinePopulationDataTest : public ModelHostTest {
protected:
    TBSplinePopulationDataTest() : ModelHostTest("splinepopulation") {}

    static InterfacePtr<ITBSplinePopulationData> New()
    {
        // The static_cast is unchecked, so the interface ID asked for and the type cast to must
        // stay a matching pair.
        return InterfacePtr<ITBSplinePopulationData>(static_cast<ITBSplinePopulationData*>(
            CreateObject(kTBSplinePopulationDataBoss, IID_ITBSPLINEPOPULATIONDATA)));
    }
    static ITBSplinePopulationData::FormFieldOptions ReadText(const std::u16string& text)
    {
        InterfacePtr<ITBSplinePopulationData> data = New();
        data->SetPopulationString(PMString(WideString(text)));
        PMString unused;
        EXPECT_EQ(data->Read(unused), kSuccess);
        // The options are returned by value, so they outlive the object, which is released when
        // this function ends.
        return data->GetFormFieldOptions();
    }
};

TEST_F(TBSplinePopulationDataTest, ALabelNamesTheFieldOrAFixedValue)
{
    const struct {
        const char* what;
        std::u16string text;
        const char* field;
        const char* value;
    } cases[] = {
        {"a field, no value", u"<tbscript><formfield><name field=\"Price\"/></formfield></tbscript>", "Price", ""},
        {"a fixed value", u"<tbscript><formfield><name field=\"Price\" value=\"9\"/></formfield></tbscript>", "Price",
         "9"},
        {"line breaks typed as paragraph separators",
         u"<tbscript>\u2029<formfield>\u2028<name field=\"SKU\"/></formfield></tbscript>", "SKU", ""},
        {"no tbscript element", u"<other/>", "", ""},
        {"empty", u"", "", ""},
    };
    // Text with no tbscript element and empty text both count as a successful read, with both
    // strings empty.
    for (const auto& c : cases) {
        const ITBSplinePopulationData::FormFieldOptions options = ReadText(c.text);
        EXPECT_EQ(options.fFieldName, PMString(c.field)) << c.what;
        EXPECT_EQ(options.fValue, PMString(c.value)) << c.what;
    }

    InterfacePtr<ITBSplinePopulationData> broken = New();
    broken->SetPopulationString(PMString("<tbscript><formfield>"));
    PMString unused;
    // Malformed XML is reported by an exception and not through the return code or the error
    // string, so callers of Read have to allow for both ways.
    EXPECT_THROW(broken->Read(unused), TBError);
}

TEST_F(TBSplinePopulationDataTest, WrittenOptionsReadBackTheSame)
{
    for (const char* value : {"", "12.50"}) {
        InterfacePtr<ITBSplinePopulationData> written = New();
        // GetFormFieldOptions gives access to the object's own options, so these assignments are
        // what Write turns into text.
        written->GetFormFieldOptions().fFieldName = PMString("Price");
        written->GetFormFieldOptions().fValue = PMString(value);
        PMString error;
        ASSERT_EQ(written->Write(error), kSuccess) << error.GetUTF8String();
        const std::string text = written->GetPopulationString().GetUTF8String();
        // The attribute must be missing exactly when the value is empty: for "" both sides are
        // true, for "12.50" both are false.
        EXPECT_EQ(text.find("value=") == std::string::npos, *value == 0) << text;

        // Reading through a new object ensures that the values come from the text and not from
        // options still held by `written`.
        const ITBSplinePopulationData::FormFieldOptions read = ReadText(written->GetPopulationString().Units());
        EXPECT_EQ(read.fFieldName, PMString("Price"));
        EXPECT_EQ(read.fValue, PMString(value));
    }
}

}  // namespace
