#pragma once
// GLSL of the renderer's passes (without the version line, see GlProgram).

namespace Engine::detail::ShaderSources {

/// Meshes lit by the sun, the sky's ambient and the shadow map, with fog.
extern const char* const c_LitVertex;
extern const char* const c_LitFragment;
/// Put before c_LitFragment for the software quality: the same picture for less work per pixel (the texture
/// read is skipped for plain white, uniform `uTextured`, and the shadow taps are always 2 × 2).
extern const char* const c_CheapLighting;
/// Put before c_LitFragment for a single filtered shadow tap, without the loop (with or without c_CheapLighting).
extern const char* const c_OneShadowTap;
/// Depth only, into the sun's shadow map.
extern const char* const c_ShadowVertex;
extern const char* const c_ShadowFragment;
/// A full-screen vertical gradient with a soft glow round the sun.
extern const char* const c_SkyVertex;
extern const char* const c_SkyFragment;
/// Soft dark discs on the ground.
extern const char* const c_BlobVertex;
extern const char* const c_BlobFragment;
/// The scene's picture with its edges smoothed, pixel for pixel (in place of multisampling).
extern const char* const c_SmoothVertex;
extern const char* const c_SmoothFragment;
/// Textured quads, unlit, with fog.
extern const char* const c_SpriteVertex;
extern const char* const c_SpriteFragment;

} // namespace Engine::detail::ShaderSources
