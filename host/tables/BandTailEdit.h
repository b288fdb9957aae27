#pragma once
// Takes back a change of the values a table keeps per row or per column (heights, widths,
// minimums), held as maps from band to value: the change touched no band before `from`, so
// the edit keeps the bands from `from` on as they stood and puts them back. Adding or
// removing bands at the end of a long table costs the bands after the change, not an image
// of them all per command.

#include "base/BaseTypes.h"
#include "objectmodel/JournalEdit.h"

#include <map>
#include <vector>

class BandTailEdit final : public JournalEdit {
public:
    using Values = std::map<int32, double>;
    // The maps the implementation keeps, always in the same order.
    using Access = std::vector<Values*> (*)(IPMUnknown* implementation);

    BandTailEdit(Access access, IPMUnknown* implementation, int32 from);
    void Revert(IPMUnknown* implementation) override;

private:
    Access fAccess;
    int32 fFrom;
    std::vector<Values> fTails;  // each map's bands from fFrom on
};

// Moving the bands of such a map, touching only those after the change.
namespace BandValues {
// The bands from `at` on move by `delta`; no moved band passes one before `at`.
void MoveFrom(BandTailEdit::Values& values, int32 at, int32 delta);
// The bands [at, at + count) go; those after move up.
void Remove(BandTailEdit::Values& values, int32 at, int32 count);
}  // namespace BandValues
