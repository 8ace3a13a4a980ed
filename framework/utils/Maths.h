#pragma once
// Small number helpers the framework's input controllers and tools share.

namespace BaseTemplate::Utils {

struct Maths {
    /// Maps `_Value` from the range `_In1`.._In2 onto `_Out1`.._Out2, clamped to the output range's ends; when
    /// the input range is empty (`_In1` equals `_In2`) the result is `_Out1`.
    static float Remap(float _Value, float _In1, float _In2, float _Out1, float _Out2);
    /// True when both values are ≥ 0 or both are < 0 (zero counts as positive).
    static bool IsSameSign(float _Value1, float _Value2);
};

} // namespace BaseTemplate::Utils
