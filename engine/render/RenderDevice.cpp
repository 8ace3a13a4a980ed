#include "engine/render/RenderDevice.h"

#include "engine/core/Log.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/detail/GlRenderDevice.h"

namespace Engine {

RenderDevice::RenderDevice() {
    for (PrimitiveShape shape : {PrimitiveShape::SPHERE, PrimitiveShape::CAPSULE, PrimitiveShape::CYLINDER}) {
        std::vector<DetailLevel> levels;
        // Keeps the table's finest-first order: a sphere 20 pixels in radius is under 45 but not
        // under 11, so it gets 16 segments.
        for (const auto& [belowPixels, segments] : c_RoundDetail) {
            CpuMesh coarse = MakePrimitive(shape, segments);
            coarse.name.clear(); // found through the full shape only, never by name
            levels.push_back({m_Meshes.Add(std::move(coarse)), belowPixels});
        }
        m_Detail.SetLevels(m_Meshes.Primitive(shape), std::move(levels));
    }
}

std::unique_ptr<RenderDevice> RenderDevice::CreateOpenGl(const RenderDeviceDesc& desc) {
    return detail::GlRenderDevice::Create(desc);
}

std::unique_ptr<RenderDevice> RenderDevice::CreateNull() { return std::make_unique<NullRenderDevice>(false); }

std::unique_ptr<RenderDevice> RenderDevice::CreateRecording() { return std::make_unique<NullRenderDevice>(true); }

bool RenderDevice::SavePng(const std::filesystem::path& path) const {
    const Image image = ReadPixels();
    // A null device ends up here even after Draw(), as its image is empty.
    if (image.Empty()) {
        Log::Error("RenderDevice: no picture to save to '{}' (nothing has been drawn)", path.string());
        return false;
    }
    return image.SavePng(path);
}

} // namespace Engine
