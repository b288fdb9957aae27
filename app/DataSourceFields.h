#pragma once
// The field settings a job's --data option gives the data source it makes: passed to the
// model as field definitions files, which the data source loads as its panel's "Load Field
// Definitions" does. The words and what they do are the model's; the job only hands them on.

#include "Jobs.h"

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

class ITBProject;

// Every --fields file of `data`, then its --field settings written as one more such file,
// loaded into `project`, the data source `data.fName` being made. False, with the file or
// option and the reason on `err`, when one cannot be taken.
bool ApplyFieldSettings(ITBProject* project, const DataSourceOption& data, std::ostream& err);

// The settings of a field, as SETTING and VALUE (escaped for XML), in their order.
using FieldAttributes = std::vector<std::pair<std::string, std::string>>;

// One --field "NAME: SETTING=VALUE ..." (a VALUE in double quotes may hold spaces) as the
// field's name and settings; false, with the reason in `error`, for a text of another form.
bool FieldSettings(const std::string& option, std::string& name, FieldAttributes& settings, std::string& error);
