/*
 * Stateless float helpers for mapping between ranges and comparing signs.
 */
#include "framework/utils/Maths.h"

#include <algorithm>

namespace BaseTemplate::Utils {

float Maths::Remap(float _Value, float _In1, float _In2, float _Out1, float _Out2) {
    // Equal input ends would divide by zero. Remap(5, 0, 10, 100, 200) has t = 0.5 and gives 150.
    const float t = _In1 == _In2 ? 0.f : std::clamp((_Value - _In1) / (_In2 - _In1), 0.f, 1.f);
    return _Out1 + (_Out2 - _Out1) * t;
}

bool Maths::IsSameSign(float _Value1, float _Value2) { return (_Value1 >= 0.f) == (_Value2 >= 0.f); }

} // namespace BaseTemplate::Utils
