/*
 * Holds the GLSL text of each pass as vertex and fragment pairs, to be joined with a version line
 * and, for the lit pass, optional defines before compiling. Vertex shaders place geometry from
 * attributes or from gl_VertexID alone, and their outputs reach the fragment shader by name, so a
 * rename has to be made in both strings. Attribute locations follow GlInstance, GlBlob and
 * GlSprite; blobs and sprites expand each instance into two triangles, six vertices. Lit meshes
 * and sprites are shaded in linear light, while the sky and the blobs write their sRGB values
 * directly.
 */
#include "engine/render/detail/GlShaderSources.h"

namespace Engine::detail::ShaderSources {

// Colours arrive as sRGB; light is added up in linear light and turned back into sRGB at the end, because the
// framebuffers hold sRGB values.

// Meshes are drawn instanced: what differs between the copies of a mesh comes per instance (see GlInstance).
const char* const c_LitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aWorld0;
layout(location = 4) in vec4 aWorld1;
layout(location = 5) in vec4 aWorld2;
layout(location = 6) in vec4 aWorld3;
layout(location = 7) in vec4 aNormal0;
layout(location = 8) in vec4 aNormal1;
layout(location = 9) in vec4 aNormal2;
layout(location = 10) in vec4 aColour;      // sRGB, alpha
layout(location = 11) in vec4 aUvTransform; // scale (xy), offset (zw)
layout(location = 12) in vec4 aFlags;       // unlit, receives shadows
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;
out vec2 vFlags;
void main() {
    vec4 world = mat4(aWorld0, aWorld1, aWorld2, aWorld3) * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aNormal;
    vUv = aUv * aUvTransform.xy + aUvTransform.zw;
    // One colour per instance: turned into linear light here, once per corner rather than once per pixel.
    vColour = vec4(pow(aColour.rgb, vec3(2.2)), aColour.a);
    vFlags = aFlags.xy;
    gl_Position = uViewProjection * world;
}
)";

// Has to stand ahead of the lit fragment text, since the #ifdef there is resolved from top to
// bottom. The newline ends the directive, so another define can follow directly. With it the
// shader gains uTextured, which must be set for each texture bound: left at 0, the picture is
// ignored. uShadowTaps is then no longer read.
const char* const c_CheapLighting = "#define CHEAP_LIGHTING\n";
// Tested before CHEAP_LIGHTING in SunVisibility, so it decides the tap count when both are
// defined, while the cheap texture and highlight paths stay in force. The single read is at the
// unshifted coordinate, which leaves the softness in uShadowParams.y and uShadowTaps without
// effect.
const char* const c_OneShadowTap = "#define ONE_SHADOW_TAP\n";

// Taps are centred on the looked-up point: 4 per side sit at -1.5, -0.5, 0.5 and 1.5 gaps, 2 at
// ±0.5, which is the h of the cheap branch. The normal offset grows from 1× facing the sun to 3×
// at grazing angles. Surfaces turned away skip the map, as their sun term is zero anyway. Points
// outside the map count as lit, and the fade makes that seamless: at border 0.925 the shadow is
// half gone. Fog from 20 to 70 m gives uFog (20, 0.02); at 32.5 m the factor is 0.25, smoothed to
// about 0.16.
const char* const c_LitFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;                 // linear, alpha
in vec2 vFlags;                  // unlit, receives shadows (0 or 1)
out vec4 oColour;
uniform sampler2D uTexture;
uniform vec3 uToSun;             // unit, towards the sun
uniform vec3 uSunColour;         // linear, intensity included
uniform vec3 uAmbientSky;        // linear
uniform vec3 uAmbientGround;     // linear
uniform vec3 uCameraPosition;
uniform vec3 uFogColour;         // linear
uniform vec2 uFog;               // start, 1 / (end - start); 0 = off
uniform int uShadowsOn;
uniform highp sampler2DShadow uShadowMap;
uniform mat4 uLightViewProjection;
uniform vec4 uShadowParams;      // texel (uv), softness (texels), strength, normal offset (metres)
uniform int uShadowTaps;         // filtered taps per side, 1 .. 4
#ifdef CHEAP_LIGHTING
uniform int uTextured;           // 0: the bound texture is plain white
#endif

vec3 ToLinear(vec3 c) { return pow(c, vec3(2.2)); }
vec3 ToSrgb(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

float SunVisibility(vec3 normal, float facing) {
    if (uShadowsOn == 0 || vFlags.y < 0.5) return 1.0;
    // Push the lookup off the surface along its normal, more so where the sun grazes it: no shadow acne.
    vec3 p = vWorldPosition + normal * uShadowParams.w * (1.0 + 2.0 * (1.0 - facing));
    vec4 clip = uLightViewProjection * vec4(p, 1.0);
    vec3 coord = clip.xyz / clip.w * 0.5 + 0.5;
    if (coord.z >= 1.0) return 1.0;
    vec2 edge = abs(coord.xy - 0.5) * 2.0;
    float border = max(edge.x, edge.y);
    if (border >= 1.0) return 1.0;
    coord.z -= 0.0006;
    // n × n filtered taps: a wide, smooth penumbra (4 × 4), or a narrower, cheaper one (2 × 2; the taps stay as
    // close together, so their filtered texels still blend into each other), or one tap.
    float gap = max(uShadowParams.y, 0.01) * uShadowParams.x;
#if defined(ONE_SHADOW_TAP)
    // One filtered tap: the driver's own blend of four texels, a penumbra of a texel.
    float lit = texture(uShadowMap, coord);
#elif defined(CHEAP_LIGHTING)
    // Always 2 × 2 here, written out: no loop for a CPU to step through per pixel.
    float h = 0.5 * gap;
    float lit = 0.25 * (texture(uShadowMap, vec3(coord.xy + vec2(-h, -h), coord.z)) +
                        texture(uShadowMap, vec3(coord.xy + vec2(h, -h), coord.z)) +
                        texture(uShadowMap, vec3(coord.xy + vec2(-h, h), coord.z)) +
                        texture(uShadowMap, vec3(coord.xy + vec2(h, h), coord.z)));
#else
    int taps = clamp(uShadowTaps, 1, 4);
    float middle = float(taps - 1) * 0.5;
    float lit = 0.0;
    for (int y = 0; y < taps; ++y)
        for (int x = 0; x < taps; ++x) {
            vec2 offset = (vec2(float(x), float(y)) - middle) * gap;
            lit += texture(uShadowMap, vec3(coord.xy + offset, coord.z));
        }
    lit /= float(taps * taps);
#endif
    // Fade out towards the edge of the map rather than stop at a hard line.
    lit = mix(lit, 1.0, smoothstep(0.85, 1.0, border));
    return mix(1.0, lit, uShadowParams.z);
}

void main() {
#ifdef CHEAP_LIGHTING
    // Most meshes have no picture of their own (plain white): no read, no conversion for them.
    vec3 base = vColour.rgb;
    float alpha = vColour.a;
    if (uTextured != 0) {
        vec4 texel = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
        base *= ToLinear(texel.rgb);
        alpha *= texel.a;
    }
#else
    vec4 texel = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y)); // textures are stored top row first
    vec3 base = vColour.rgb * ToLinear(texel.rgb);
    float alpha = vColour.a * texel.a;
#endif
    vec3 colour = base;
    float distanceToEye = length(uCameraPosition - vWorldPosition);
    if (vFlags.x < 0.5) {
        vec3 n = normalize(vNormal);
        vec3 toEye = (uCameraPosition - vWorldPosition) / max(distanceToEye, 1e-4);
        float facing = dot(n, uToSun);
        float visibility = facing > 0.0 ? SunVisibility(n, facing) : 1.0 - uShadowParams.z * float(uShadowsOn);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 sun = uSunColour * max(facing, 0.0) * visibility;
        vec3 halfway = normalize(uToSun + toEye);
#ifdef CHEAP_LIGHTING
        // x^40 as x^32 · x^8: six products instead of a logarithm and an exponential.
        float h2 = max(dot(n, halfway), 0.0);
        h2 *= h2;
        float h8 = h2 * h2;
        h8 *= h8;
        float h32 = h8 * h8;
        h32 *= h32;
        float shine = h32 * h8 * 0.18 * visibility * step(0.0, facing);
#else
        float shine = pow(max(dot(n, halfway), 0.0), 40.0) * 0.18 * visibility * step(0.0, facing);
#endif
        float edge = 1.0 - max(dot(n, toEye), 0.0);
        edge *= edge;
        float rim = edge * edge * 0.25;
        colour = base * (ambient + sun) + uSunColour * shine + uAmbientSky * rim * base;
    }
    if (uFog.y > 0.0) {
        float fog = clamp((distanceToEye - uFog.x) * uFog.y, 0.0, 1.0);
        colour = mix(colour, uFogColour, fog * fog * (3.0 - 2.0 * fog));
    }
    oColour = vec4(ToSrgb(colour), alpha);
}
)";

// Reads the position and world matrix from the same locations as c_LitVertex, so one instance
// layout serves both passes. The matrix has to be the uLightViewProjection the lit fragment shader
// later looks up with; if the two differ, shadows shift away from their casters.
const char* const c_ShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aWorld0;
layout(location = 4) in vec4 aWorld1;
layout(location = 5) in vec4 aWorld2;
layout(location = 6) in vec4 aWorld3;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (mat4(aWorld0, aWorld1, aWorld2, aWorld3) * vec4(aPosition, 1.0)); }
)";

// Depth is written without any help from the shader, so there is nothing to output, yet OpenGL ES
// needs a fragment stage to link a program. No texture is read and nothing is discarded, so a mesh
// with see-through texels casts the shadow of its whole shape.
const char* const c_ShadowFragment = R"(
void main() {}
)";

// Vertices 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3); the long side passes through (1, 1),
// so the screen is just covered. Needs a draw of three vertices and no attributes. With z equal to
// w the depth is 1, the far plane: meshes already drawn hide it, but against a depth buffer
// cleared to 1 the test must let equal depths pass.
const char* const c_SkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view ray is the difference between the pixel's unprojected far and near points, so it needs
// no camera position and holds for orthographic views too. Below the horizon the height clamps to
// 0, which gives plain uHorizon. The exponent 0.55 lifts the top colour early: at ray.y 0.5 the
// mix is already about 0.68. Of the two glow terms the first is wide and the second tight: 10
// degrees from the sun they keep about 83% and 0.2% of their peaks. uSunColour is sRGB here but
// linear in c_LitFragment, so one value cannot feed both.
const char* const c_SkyFragment = R"(
in vec2 vNdc;
out vec4 oColour;
uniform mat4 uInverseViewProjection;
uniform vec3 uHorizon;   // sRGB
uniform vec3 uTop;       // sRGB
uniform vec3 uToSun;     // unit
uniform vec3 uSunColour; // sRGB
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 ray = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float height = clamp(ray.y, 0.0, 1.0);
    vec3 colour = mix(uHorizon, uTop, pow(height, 0.55));
    float towardsSun = max(dot(ray, uToSun), 0.0);
    colour += uSunColour * (pow(towardsSun, 12.0) * 0.12 + pow(towardsSun, 400.0) * 0.5);
    oColour = vec4(min(colour, vec3(1.0)), 1.0);
}
)";

// One instance per blob shadow.
const char* const c_BlobVertex = R"(
layout(location = 0) in vec4 aBlob; // centre (xyz), radius (w)
layout(location = 1) in float aOpacity;
uniform mat4 uViewProjection;
out vec2 vLocal;
out float vOpacity;
void main() {
    vec3 uCenter = aBlob.xyz;
    float uRadius = aBlob.w;
    vOpacity = aOpacity;
    int corner = gl_VertexID % 6;
    vec2 p = vec2(corner == 1 || corner == 2 || corner == 4 ? 1.0 : -1.0,
                  corner == 2 || corner == 4 || corner == 5 ? 1.0 : -1.0);
    vLocal = p;
    // A hair above the ground, so the disc wins against the surface it lies on.
    vec3 world = uCenter + vec3(p.x * uRadius, 0.01, p.y * uRadius);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Full strength reaches out to 0.15 of the radius and falls to nothing at 1, so the quad's
// corners, where d goes up to about 1.41, stay invisible. The last curve softens the result again
// and also bends the opacity: at the centre 0.5 stays 0.5, but 0.25 becomes about 0.16. It expects
// an opacity within 0..1. The colour is not multiplied by alpha, so blending has to do that.
const char* const c_BlobFragment = R"(
in vec2 vLocal;
in float vOpacity;
out vec4 oColour;
void main() {
    float d = length(vLocal);
    float a = vOpacity * (1.0 - smoothstep(0.15, 1.0, d));
    oColour = vec4(0.05, 0.06, 0.12, a * a * (3.0 - 2.0 * a));
}
)";

// Hands on no coordinates: c_SmoothFragment finds its texel from gl_FragCoord, so the viewport has
// to start at the target's lower left corner and match the scene texture pixel for pixel. An
// offset or another size would read the wrong texels.
const char* const c_SmoothVertex = R"(
void main() {
    // One triangle that covers the target.
    gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0);
}
)";

// Without multisampling a mesh's outline steps from pixel to pixel. Where the brightness round a pixel shows an
// edge, the pixel is blurred along the edge (perpendicular to the brightness gradient), never across it, and only
// as far as keeps it within the brightness of its neighbours; flat parts keep the pixel as it is. Green stands in
// for brightness: the eye weighs it most, and it costs no sum.
const char* const c_SmoothFragment = R"(
out vec4 oColour;
uniform sampler2D uScene;
uniform vec2 uTexel;             // one scene pixel in texture coordinates
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uScene, 0) - 1;
    vec3 middle = texelFetch(uScene, at, 0).rgb;
    // The four diagonal neighbours, read as they are (no filtering: cheaper).
    float nw = texelFetch(uScene, clamp(at + ivec2(-1, 1), ivec2(0), last), 0).g;
    float ne = texelFetch(uScene, clamp(at + ivec2(1, 1), ivec2(0), last), 0).g;
    float sw = texelFetch(uScene, clamp(at + ivec2(-1, -1), ivec2(0), last), 0).g;
    float se = texelFetch(uScene, clamp(at + ivec2(1, -1), ivec2(0), last), 0).g;
    float lowest = min(middle.g, min(min(nw, ne), min(sw, se)));
    float highest = max(middle.g, max(max(nw, ne), max(sw, se)));
    // Along the edge, in scene pixels, at most four.
    vec2 along = vec2((nw + ne) - (sw + se), (nw + sw) - (ne + se));
    float damping = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    along = clamp(along / (min(abs(along.x), abs(along.y)) + damping), vec2(-4.0), vec2(4.0)) * uTexel;
    vec2 uv = gl_FragCoord.xy * uTexel;
    vec3 near = 0.5 * (texture(uScene, uv - along * (1.0 / 6.0)).rgb + texture(uScene, uv + along * (1.0 / 6.0)).rgb);
    vec3 far = near * 0.5 + 0.25 * (texture(uScene, uv - along * 0.5).rgb + texture(uScene, uv + along * 0.5).rgb);
    // The wider blur unless it reaches past the edge (brighter or darker than the pixels round it).
    vec3 smoothed = far.g < lowest || far.g > highest ? near : far;
    bool edge = highest - lowest >= max(0.04, highest * 0.125);
    oColour = vec4(edge ? smoothed : middle, 1.0);
}
)";

// One instance per sprite (see GlSprite).
const char* const c_SpriteVertex = R"(
layout(location = 0) in vec4 aPosition; // xyz
layout(location = 1) in vec4 aRight;    // world, scaled by the width (xyz)
layout(location = 2) in vec4 aUp;       // world, scaled by the height (xyz)
layout(location = 3) in vec4 aPivot;    // xy
layout(location = 4) in vec4 aUvRect;   // u0, v0, u1, v1 (v up)
layout(location = 5) in vec4 aColour;   // sRGB, alpha
uniform mat4 uViewProjection;
out vec2 vUv;
out vec3 vWorldPosition;
out vec4 vColour;
void main() {
    vec3 uPosition = aPosition.xyz;
    vec3 uRight = aRight.xyz;
    vec3 uUp = aUp.xyz;
    vec2 uPivot = aPivot.xy;
    vec4 uUvRect = aUvRect;
    vColour = aColour;
    int corner = gl_VertexID % 6;
    vec2 c = vec2(corner == 1 || corner == 2 || corner == 4 ? 1.0 : 0.0,
                  corner == 2 || corner == 4 || corner == 5 ? 1.0 : 0.0);
    vec3 world = uPosition + uRight * (c.x - uPivot.x) + uUp * (c.y - uPivot.y);
    vWorldPosition = world;
    vUv = mix(uUvRect.xy, uUvRect.zw, c);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The threshold drops an alpha of 1/255 (about 0.0039) and keeps 2/255; discarded pixels write
// neither colour nor depth. Tint and texel are multiplied in linear light for the sake of the fog:
// without it the two conversions cancel, and a tint of 0.5 on a texel of 0.8 gives 0.4 in sRGB.
// The fog curve is the one in c_LitFragment, so sprites and meshes at the same distance fade
// alike. uTexture is a uniform, so all sprites of one draw share a texture.
const char* const c_SpriteFragment = R"(
in vec2 vUv;
in vec3 vWorldPosition;
in vec4 vColour;             // sRGB, alpha
out vec4 oColour;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uFogColour;     // linear
uniform vec2 uFog;           // start, 1 / (end - start); 0 = off
void main() {
    vec4 texel = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
    vec3 colour = pow(vColour.rgb, vec3(2.2)) * pow(texel.rgb, vec3(2.2));
    float alpha = vColour.a * texel.a;
    if (alpha < 0.004) discard;
    if (uFog.y > 0.0) {
        float fog = clamp((length(uCameraPosition - vWorldPosition) - uFog.x) * uFog.y, 0.0, 1.0);
        colour = mix(colour, uFogColour, fog * fog * (3.0 - 2.0 * fog));
    }
    oColour = vec4(pow(colour, vec3(1.0 / 2.2)), alpha);
}
)";

} // namespace Engine::detail::ShaderSources
