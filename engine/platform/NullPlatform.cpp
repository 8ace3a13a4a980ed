/*
 * Answers for a platform without a display: size and storage folder come from m_Desc, the render
 * device is the null one.
 */
#include "engine/platform/NullPlatform.h"

#include "engine/render/RenderDevice.h"
#include "engine/ui/OverlayBackend.h"

#include <algorithm>

namespace Engine {

// A side of 0 or less becomes 1.
glm::ivec2 NullPlatform::DrawableSize() const { return {std::max(m_Desc.width, 1), std::max(m_Desc.height, 1)}; }

std::unique_ptr<RenderDevice> NullPlatform::CreateRenderDevice() { return RenderDevice::CreateNull(); }

std::unique_ptr<OverlayBackend> NullPlatform::CreateOverlayBackend() { return nullptr; }

std::filesystem::path NullPlatform::StorageFolder() const {
    // Calling an empty std::function would throw.
    return m_Desc.storageFolder ? m_Desc.storageFolder() : std::filesystem::path();
}

} // namespace Engine
