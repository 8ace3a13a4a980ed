#pragma once
// A random runner name from the shipped list "namelist" (content/resources/namelist.txt).

#include "framework/utils/RandomResourcesString.h"

namespace BaseTemplate::Utils {

class RandomName : public RandomResourcesString<RandomName> {
public:
    RandomName() : RandomResourcesString("namelist") {}
};

} // namespace BaseTemplate::Utils
