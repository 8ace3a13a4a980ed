#pragma once
// A fault in a content file, carried up to the call that loads the file, which logs it once. `context` says
// which outer file was being loaded when the fault lies in a template it uses.

#include <exception>
#include <string>

namespace Engine::detail {

struct ContentError : std::exception {
    explicit ContentError(std::string text) : message(std::move(text)) {}

    /// The one line that is logged.
    std::string Text() const { return message + context; }
    const char* what() const noexcept override { return message.c_str(); }

    /// e.g. "Scene 'Level1.json': object 'Course/Wall 3', behaviour 'BoxCollider', field 'sizee': no such field"
    std::string message;
    /// e.g. " (in scene 'Level1.json', object 'AI 1')", or empty
    std::string context;
};

} // namespace Engine::detail
