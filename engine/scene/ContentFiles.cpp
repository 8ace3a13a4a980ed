#include "engine/scene/ContentFiles.h"

#include <SDL.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace Engine {
namespace {

std::filesystem::path Canonical(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path c = std::filesystem::weakly_canonical(p, ec);
    if (ec) c = std::filesystem::absolute(p, ec).lexically_normal();
    // A trailing separator would add an empty last part and spoil the prefix test.
    if (!c.has_filename() && c.has_parent_path() && c != c.root_path()) c = c.parent_path();
    return c;
}

} // namespace

std::filesystem::path ExecutableFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path folder(base);
    SDL_free(base);
    return folder;
}

std::filesystem::path DefaultContentRoot() {
    const std::filesystem::path folder = ExecutableFolder();
    return folder.empty() ? std::filesystem::path("content") : folder / "content";
}

bool IsInsideFolder(const std::filesystem::path& folder, const std::filesystem::path& path) {
    const std::filesystem::path f = Canonical(folder);
    const std::filesystem::path p = Canonical(path);
    auto fi = f.begin();
    auto pi = p.begin();
    for (; fi != f.end(); ++fi, ++pi)
        if (pi == p.end() || *fi != *pi) return false;
    return true;
}

std::optional<std::filesystem::path> ResolveContentName(const std::filesystem::path& folder, std::string_view name,
                                                        std::string_view extension, std::string& error) {
    if (name.empty()) {
        error = "the name is empty";
        return std::nullopt;
    }
    if (name.front() == '/') {
        error = "absolute paths are not allowed";
        return std::nullopt;
    }
    if (name.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) {
        error = "backslashes, colons and NUL characters are not allowed";
        return std::nullopt;
    }
    for (std::string_view rest = name;;) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part.empty()) {
            error = "empty path parts are not allowed";
            return std::nullopt;
        }
        if (part == "." || part == "..") {
            error = "'.' and '..' are not allowed";
            return std::nullopt;
        }
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    std::filesystem::path path = folder / (std::string(name) + std::string(extension));
    // The name itself is clean; a link inside the folder could still lead out of it.
    if (!IsInsideFolder(folder, path)) {
        error = "it leads outside its folder";
        return std::nullopt;
    }
    return path;
}

namespace {

// Builds the document as nlohmann's own parser does, and cuts nesting off while parsing: everything that walks a
// document later (copies, readers) may recurse. (A parser callback would do the same at a third more cost per
// value: it is asked about every value, not only about the lists and objects.)
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    explicit DepthLimitedBuilder(Json& root) : json_sax_dom_parser(root, /*allow_exceptions=*/true) {}
    bool start_object(std::size_t size) {
        Open();
        return json_sax_dom_parser::start_object(size);
    }
    bool end_object() {
        --m_Open;
        return json_sax_dom_parser::end_object();
    }
    bool start_array(std::size_t size) {
        Open();
        return json_sax_dom_parser::start_array(size);
    }
    bool end_array() {
        --m_Open;
        return json_sax_dom_parser::end_array();
    }

private:
    void Open() {
        if (m_Open >= c_MaxJsonDepth)
            throw std::length_error("nested deeper than " + std::to_string(c_MaxJsonDepth) + " levels");
        ++m_Open;
    }
    int m_Open = 0; // lists and objects open around the next value
};

} // namespace

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // Read in one go into a string of the file's size (a level is about a megabyte of text).
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::string text(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(text.data(), size)) return std::nullopt;
    return text;
}

JsonFile ReadJsonFile(const std::filesystem::path& path) {
    JsonFile result;
    std::optional<std::string> text = ReadTextFile(path);
    if (!text) {
        result.error = "no such file";
        return result;
    }
    try {
        DepthLimitedBuilder builder(result.json);
        Json::sax_parse(*text, &builder, nlohmann::json::input_format_t::json, /*strict=*/true,
                        /*ignore_comments=*/true);
    } catch (const std::length_error& e) {
        result.error = std::string("malformed JSON: ") + e.what();
        result.json = nullptr;
    } catch (const Json::out_of_range& e) {
        // A number beyond the double range, such as 1e999.
        std::string what = e.what();
        const size_t at = what.find("] ");
        result.error = "malformed JSON: " + (at == std::string::npos ? what : what.substr(at + 2));
        result.json = nullptr;
    } catch (const Json::parse_error& e) {
        // nlohmann writes "[json.exception.parse_error.101] parse error at line 3, column 5: ..."; keep what a
        // designer needs.
        std::string what = e.what();
        const std::string marker = "parse error at ";
        const size_t at = what.find(marker);
        result.error = "malformed JSON at " + (at == std::string::npos ? what : what.substr(at + marker.size()));
        result.json = nullptr;
    }
    return result;
}

} // namespace Engine
