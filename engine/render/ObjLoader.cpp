/*
 * Turns OBJ text into an indexed triangle mesh. Load reads the file whole and passes it to Parse,
 * which runs a fresh ObjParser over it line by line. Positions, uvs and normals collect in
 * separate lists; a face line looks its corners up there, merges equal ones into shared vertices
 * and adds triangles. The first error stops the reading and becomes the result. After the last
 * line, vertices still lacking a normal get one from the surrounding faces.
 */
#include "engine/render/ObjLoader.h"

#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace Engine {
namespace {

std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        // A carriage return counts as a blank, so files with Windows line ends read the same.
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ParseFloat(std::string_view word, float& out) {
#if defined(__EMSCRIPTEN__)
    // The browser build's C++ library has no floating-point from_chars; strtof reads the same numbers in the "C"
    // locale a WebAssembly program always has (it would also take a leading '+', which from_chars refuses).
    if (word.empty() || word.front() == '+') return false;
    // strtof needs a terminated string, which a view into the line is not.
    const std::string text(word);
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(text.c_str(), &end);
    if (errno == ERANGE || end != text.c_str() + text.size()) return false;
    out = value;
    return true;
#else
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    // The whole word must be used up: "1.5x" is refused rather than read as 1.5.
    return ec == std::errc() && end == word.data() + word.size();
#endif
}

bool ParseInt(std::string_view word, int& out) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

// Good for one Run: the lists, the line count and the error carry over, and the mesh is moved out
// at the end.
class ObjParser {
public:
    explicit ObjParser(std::string_view name) : m_Name(name) {}

    ObjResult Run(std::string_view text) {
        size_t lineStart = 0;
        // With <=, empty text or text ending in a newline yields one last empty line, which
        // ReadLine ignores.
        while (lineStart <= text.size() && m_Error.empty()) {
            size_t lineEnd = text.find('\n', lineStart);
            if (lineEnd == std::string_view::npos) lineEnd = text.size();
            ++m_Line;
            ReadLine(text.substr(lineStart, lineEnd - lineStart));
            lineStart = lineEnd + 1;
        }
        if (!m_Error.empty()) return {std::nullopt, m_Error};
        if (m_Mesh.indices.empty()) return {std::nullopt, fmt::format("model '{}': no faces", m_Name)};
        FillMissingNormals();
        m_Mesh.name = std::string(m_Name);
        m_Mesh.ComputeBounds();
        return {std::move(m_Mesh), {}};
    }

private:
    // Which position, uv and normal a face corner uses (0-based; -1 = none).
    using Corner = std::array<int, 3>;

    void Fail(const std::string& what) {
        // Only the first error is kept. A non-empty m_Error is also the signal on which Run and
        // ReadFace stop.
        if (m_Error.empty()) m_Error = fmt::format("model '{}' line {}: {}", m_Name, m_Line, what);
    }

    void ReadLine(std::string_view line) {
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> words = SplitWords(line);
        if (words.empty()) return;
        const std::string_view key = words[0];
        if (key == "v")
            m_Positions.push_back(ReadVector<3>(words, "position"));
        else if (key == "vn")
            m_Normals.push_back(ReadVector<3>(words, "normal"));
        else if (key == "vt")
            m_Uvs.push_back(ReadVector<2>(words, "texture coordinate"));
        else if (key == "f")
            ReadFace(words);
        // Everything else (o, g, s, usemtl, mtllib, l, p, ...) does not change the shape.
    }

    template <int N> glm::vec<N, float> ReadVector(const std::vector<std::string_view>& words, const char* what) {
        glm::vec<N, float> v(0.f);
        // Only too few numbers are an error; further ones are ignored, so "v 1 2 3 0.5" gives (1,
        // 2, 3). After a failure the vector returned is still stored, but no later line is read.
        if (int(words.size()) < N + 1) {
            Fail(fmt::format("a {} needs {} numbers", what, N));
            return v;
        }
        for (int i = 0; i < N; ++i)
            if (!ParseFloat(words[size_t(i) + 1], v[i])) {
                Fail(fmt::format("'{}' is not a number", words[size_t(i) + 1]));
                break;
            }
        return v;
    }

    // Turns a 1-based (or negative, relative) OBJ index into a 0-based one, checking the range.
    int ResolveIndex(std::string_view word, size_t count, const char* what) {
        int index = 0;
        if (!ParseInt(word, index) || index == 0) {
            Fail(fmt::format("'{}' is not a {} index", word, what));
            return -1;
        }
        // With 8 positions read so far, 1 becomes 0, -1 becomes 7, and 9 fails as out of range.
        // `count` covers only the lines above, so a face cannot refer to data that follows it.
        const int resolved = index > 0 ? index - 1 : int(count) + index;
        if (resolved < 0 || resolved >= int(count)) {
            Fail(fmt::format("face refers to {} {} of {}", what, index, count));
            return -1;
        }
        return resolved;
    }

    void ReadFace(const std::vector<std::string_view>& words) {
        if (words.size() < 4) {
            Fail(fmt::format("a face needs at least 3 corners, this one has {}", words.size() - 1));
            return;
        }
        std::vector<uint32_t> corners;
        for (size_t i = 1; i < words.size() && m_Error.empty(); ++i) {
            const std::string_view word = words[i];
            const size_t slash1 = word.find('/');
            // A corner is "7", "7/2", "7//3" or "7/2/3". Without a first slash there is no second,
            // and npos is passed on.
            const size_t slash2 = slash1 == std::string_view::npos ? slash1 : word.find('/', slash1 + 1);
            Corner corner{-1, -1, -1};
            corner[0] = ResolveIndex(word.substr(0, slash1), m_Positions.size(), "vertex");
            if (slash1 != std::string_view::npos) {
                const std::string_view uv =
                    word.substr(slash1 + 1, slash2 == std::string_view::npos ? slash2 : slash2 - slash1 - 1);
                // In "7//3" the middle part is empty and the uv stays -1. An empty part after the
                // second slash is an error instead.
                if (!uv.empty()) corner[1] = ResolveIndex(uv, m_Uvs.size(), "texture coordinate");
                if (slash2 != std::string_view::npos)
                    corner[2] = ResolveIndex(word.substr(slash2 + 1), m_Normals.size(), "normal");
            }
            if (!m_Error.empty()) return;
            corners.push_back(VertexFor(corner));
        }
        if (!m_Error.empty()) return;
        // Splits the polygon into a fan round its first corner: five corners give (0, 1, 2), (0,
        // 2, 3) and (0, 3, 4). This suits convex faces.
        for (size_t i = 1; i + 1 < corners.size(); ++i)
            m_Mesh.indices.insert(m_Mesh.indices.end(), {corners[0], corners[i], corners[i + 1]});
    }

    uint32_t VertexFor(const Corner& corner) {
        // All three indices must match for a vertex to be shared; one position with two uvs
        // becomes two vertices.
        if (const auto found = m_Vertices.find(corner); found != m_Vertices.end()) return found->second;
        MeshVertex vertex;
        vertex.position = m_Positions[size_t(corner[0])];
        vertex.uv = corner[1] >= 0 ? m_Uvs[size_t(corner[1])] : Vec2(0.f);
        const bool hasNormal =
            corner[2] >= 0 && glm::dot(m_Normals[size_t(corner[2])], m_Normals[size_t(corner[2])]) > 0.f;
        // A zero normal marks the vertex for FillMissingNormals. One written with zero length is
        // treated the same way, since normalising it would divide by zero.
        vertex.normal = hasNormal ? glm::normalize(m_Normals[size_t(corner[2])]) : Vec3(0.f);
        const uint32_t index = uint32_t(m_Mesh.vertices.size());
        m_Mesh.vertices.push_back(vertex);
        // Grows in step with the vertices, so that both have the same index.
        m_CornerPositions.push_back(corner[0]);
        m_Vertices.emplace(corner, index);
        return index;
    }

    // Corners written without a normal share the area-weighted normal of the faces around their position.
    void FillMissingNormals() {
        bool missing = false;
        for (const MeshVertex& v : m_Mesh.vertices)
            missing |= v.normal == Vec3(0.f);
        if (!missing) return;
        // Summed by position, not by vertex, so vertices split at a uv seam still get the same
        // normal.
        std::vector<Vec3> sums(m_Positions.size(), Vec3(0.f));
        for (size_t t = 0; t + 2 < m_Mesh.indices.size(); t += 3) {
            const uint32_t a = m_Mesh.indices[t], b = m_Mesh.indices[t + 1], c = m_Mesh.indices[t + 2];
            // The cross product is twice the triangle's area long. Left unnormalised, it makes
            // larger faces count for more: legs of 2 and 1 at a right angle weigh 2, legs of 1 and
            // 1 weigh 1.
            const Vec3 face = glm::cross(m_Mesh.vertices[b].position - m_Mesh.vertices[a].position,
                                         m_Mesh.vertices[c].position - m_Mesh.vertices[a].position);
            for (uint32_t k : {a, b, c})
                sums[size_t(m_CornerPositions[k])] += face;
        }
        for (size_t i = 0; i < m_Mesh.vertices.size(); ++i) {
            MeshVertex& v = m_Mesh.vertices[i];
            // Normals given by the file are kept.
            if (v.normal != Vec3(0.f)) continue;
            const Vec3 sum = sums[size_t(m_CornerPositions[i])];
            // The sum is zero when the faces have no area or cancel out; straight up then stands
            // in for a direction that cannot be computed.
            v.normal = glm::dot(sum, sum) > 0.f ? glm::normalize(sum) : Vec3(0.f, 1.f, 0.f);
        }
    }

    // Borrowed from the caller, so it must outlive the parser; the finished mesh gets its own
    // copy.
    std::string_view m_Name;
    int m_Line = 0;
    std::string m_Error;
    std::vector<Vec3> m_Positions;
    std::vector<Vec3> m_Normals;
    std::vector<Vec2> m_Uvs;
    std::map<Corner, uint32_t> m_Vertices;
    std::vector<int> m_CornerPositions; // position index of each mesh vertex
    CpuMesh m_Mesh;
};

} // namespace

ObjResult ObjLoader::Parse(std::string_view text, std::string_view sourceName) {
    return ObjParser(sourceName).Run(text);
}

ObjResult ObjLoader::Load(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::ifstream file(path, std::ios::binary);
    if (!file) return {std::nullopt, fmt::format("model '{}': the file cannot be opened", name)};
    std::stringstream text;
    text << file.rdbuf();
    // The temporary string lives until Parse returns, and the result keeps no view into it.
    return Parse(text.str(), name);
}

} // namespace Engine
