#pragma once
// One difficulty level of a computer-controlled actor: a name unique within its actor's list. Concrete profiles
// add their own tuning fields.

#include <string>

namespace BaseTemplate::AI {

struct IAProfileBase {
    /// Unique within its list; compared exactly (case-sensitive).
    std::string profileName;
};

} // namespace BaseTemplate::AI
