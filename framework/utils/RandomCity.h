#pragma once
// A random city from the shipped list "cities" (content/resources/cities.txt).

#include "framework/utils/RandomResourcesString.h"

namespace BaseTemplate::Utils {

class RandomCity : public RandomResourcesString<RandomCity> {
public:
    RandomCity() : RandomResourcesString("cities") {}
};

} // namespace BaseTemplate::Utils
