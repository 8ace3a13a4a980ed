/*
 * Writes a played session to a text file with one JSON object per line, and reads such a file back
 * with strict checks. SessionWriter puts out a header line when constructed, a line for each frame
 * that differs from a plain one, and an end line from Finish with the frame count, the final
 * settings and a checksum. Read expects the same order and recomputes the checksum as it goes, so
 * a damaged or cut file is refused with a message instead of being replayed in part. The event
 * names and setting kinds are shared by both directions, so a change to one side needs the other.
 */
#include "engine/platform/SessionRecording.h"

// Sections: the lines' parts · writing · reading

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace Engine {
namespace {

using Json = nlohmann::ordered_json;

// -- the lines' parts ----------------------------------------------------------------------------------------------

constexpr uint64_t c_ChecksumStart = 0xcbf29ce484222325ull;

/// 64-bit FNV-1a, carried on from `h`: small, fixed, the same on every platform.
uint64_t Fnv1a(uint64_t h, std::string_view text) {
    // Hashing piece by piece with the carried `h` equals hashing the joined text, so neither side
    // needs the whole file in memory. Bytes are taken as unsigned char because a signed one above
    // 127 would be sign-extended and change the result; the product wraps modulo 2^64.
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// EventJson looks up names here and ReadEvent looks up types, so the texts are part of the file
// format: renaming one makes existing recordings unreadable. The array size has to match the rows,
// since a slot left over would hold a null name that ReadEvent then compares with a string.
const std::array<std::pair<InputEventType, const char*>, 7> c_EventNames = {{
    {InputEventType::POINTER_DOWN, "POINTER_DOWN"},
    {InputEventType::POINTER_MOVE, "POINTER_MOVE"},
    {InputEventType::POINTER_UP, "POINTER_UP"},
    {InputEventType::KEY_DOWN, "KEY_DOWN"},
    {InputEventType::KEY_UP, "KEY_UP"},
    {InputEventType::RESIZE, "RESIZE"},
    {InputEventType::FOCUS_LOST, "FOCUS_LOST"},
}};

// Writes only the fields that belong to the event's type, the same ones ReadEvent asks for.
// FOCUS_LOST has none beyond its type.
Json EventJson(const InputEvent& event) {
    Json out;
    for (const auto& [type, name] : c_EventNames)
        if (type == event.type) out["type"] = name;
    switch (event.type) {
    case InputEventType::POINTER_DOWN:
    case InputEventType::POINTER_MOVE:
    case InputEventType::POINTER_UP:
        out["x"] = event.position.x;
        out["y"] = event.position.y;
        break;
    case InputEventType::KEY_DOWN:
    case InputEventType::KEY_UP:
        out["key"] = event.key;
        break;
    case InputEventType::RESIZE:
        out["width"] = event.size.x;
        out["height"] = event.size.y;
        break;
    default:
        break;
    }
    return out;
}

// These texts go into the file and are matched by ReadSettings. The last return covers a value
// outside the enum, which the switch lets through.
const char* KindName(StoredSettings::Entry::Kind kind) {
    switch (kind) {
    case StoredSettings::Entry::Kind::INT:
        return "int";
    case StoredSettings::Entry::Kind::FLOAT:
        return "float";
    case StoredSettings::Entry::Kind::STRING:
        return "string";
    }
    return "string";
}

// The value stays the text it is stored as, whatever its kind, so a float is not reformatted on
// its way through the file.
Json SettingsJson(const std::vector<StoredSettings::Entry>& entries) {
    Json out = Json::array();
    for (const StoredSettings::Entry& e : entries)
        out.push_back(Json{{"key", e.key}, {"kind", KindName(e.kind)}, {"value", e.value}});
    return out;
}

/// Thrown while reading: what is wrong, without the file and line (the caller adds them).
struct Bad {
    std::string what;
};

// The reference points into `object`, so the result must not outlive it. A value that is not an
// object at all is reported as a missing field too.
const Json& Field(const Json& object, const char* name) {
    if (!object.is_object() || !object.contains(name)) throw Bad{fmt::format("field '{}' is missing", name)};
    return object.at(name);
}

// Turns the JSON library's type errors into Bad, the one exception Read catches, so that they
// reach the player with file and line. A field read around this helper needs its own type check.
template <class T> T Get(const Json& object, const char* name) {
    const Json& value = Field(object, name);
    try {
        return value.get<T>();
    } catch (const nlohmann::json::exception&) {
        throw Bad{fmt::format("field '{}' has the wrong kind of value ({})", name, value.dump())};
    }
}

// The inverse of EventJson. The type is settled first because it decides which other fields must
// be present; fields that don't belong to it are ignored.
InputEvent ReadEvent(const Json& json) {
    const std::string type = Get<std::string>(json, "type");
    InputEvent event;
    const auto found =
        std::find_if(c_EventNames.begin(), c_EventNames.end(), [&](const auto& named) { return type == named.second; });
    if (found == c_EventNames.end()) throw Bad{fmt::format("event type '{}' is unknown", type)};
    event.type = found->first;
    switch (event.type) {
    case InputEventType::POINTER_DOWN:
    case InputEventType::POINTER_MOVE:
    case InputEventType::POINTER_UP:
        event.position = {Get<float>(json, "x"), Get<float>(json, "y")};
        break;
    case InputEventType::KEY_DOWN:
    case InputEventType::KEY_UP:
        event.key = Get<std::string>(json, "key");
        break;
    case InputEventType::RESIZE:
        event.size = {Get<int>(json, "width"), Get<int>(json, "height")};
        if (event.size.x <= 0 || event.size.y <= 0) throw Bad{"a RESIZE event has a size that is not > 0"};
        break;
    default:
        break;
    }
    return event;
}

std::vector<StoredSettings::Entry> ReadSettings(const Json& list, const char* name) {
    if (!list.is_array()) throw Bad{fmt::format("field '{}' is not a list", name)};
    std::vector<StoredSettings::Entry> out;
    for (const Json& item : list) {
        StoredSettings::Entry e;
        e.key = Get<std::string>(item, "key");
        const std::string kind = Get<std::string>(item, "kind");
        if (kind == "int")
            e.kind = StoredSettings::Entry::Kind::INT;
        else if (kind == "float")
            e.kind = StoredSettings::Entry::Kind::FLOAT;
        else if (kind == "string")
            e.kind = StoredSettings::Entry::Kind::STRING;
        else
            throw Bad{fmt::format("stored setting '{}' has the unknown kind '{}'", e.key, kind)};
        e.value = Get<std::string>(item, "value");
        // A replay writes these values back: each must read as its kind.
        try {
            // `used` receives how many characters the number took. For \"12abc\" std::stoi returns
            // 12 with used = 2, and 2 != 5 refuses the value; an empty text or a number out of
            // range makes std::stoi throw by itself. Strings skip all of this.
            size_t used = 0;
            if (e.kind == StoredSettings::Entry::Kind::INT) (void)std::stoi(e.value, &used);
            if (e.kind == StoredSettings::Entry::Kind::FLOAT) (void)std::stof(e.value, &used);
            if (e.kind != StoredSettings::Entry::Kind::STRING && used != e.value.size())
                throw std::invalid_argument("");
        } catch (const std::exception&) {
            throw Bad{fmt::format("stored setting '{}' has the value '{}', which is not {}", e.key, e.value,
                                  kind == "int" ? "an int" : "a float")};
        }
        out.push_back(std::move(e));
    }
    return out;
}

} // namespace

// Sorts a copy by key, so that the result does not depend on the order in which All() lists the
// entries.
std::vector<StoredSettings::Entry> SortedSettings(const StoredSettings& settings) {
    std::vector<StoredSettings::Entry> entries = settings.All();
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return entries;
}

// Describes the first difference, or returns an empty string when both lists hold the same
// settings. Order doesn't matter, since each key is searched for. Values are compared as text:
// \"1\" and \"1.0\" count as different.
std::string SettingsDifference(const std::vector<StoredSettings::Entry>& now,
                               const std::vector<StoredSettings::Entry>& recorded) {
    auto find = [](const std::vector<StoredSettings::Entry>& in, const std::string& key) {
        return std::find_if(in.begin(), in.end(), [&](const auto& e) { return e.key == key; });
    };
    for (const StoredSettings::Entry& r : recorded) {
        const auto n = find(now, r.key);
        if (n == now.end()) return fmt::format("'{}' is missing, recorded {} ({})", r.key, r.value, KindName(r.kind));
        if (n->kind != r.kind || n->value != r.value)
            return fmt::format("'{}' is {} ({}), recorded {} ({})", r.key, n->value, KindName(n->kind), r.value,
                               KindName(r.kind));
    }
    // The first loop saw only recorded keys; this one finds settings that exist now but were not
    // recorded.
    for (const StoredSettings::Entry& n : now)
        if (find(recorded, n.key) == recorded.end())
            return fmt::format("'{}' is {} ({}), not recorded", n.key, n.value, KindName(n.kind));
    return {};
}

// -- writing ---------------------------------------------------------------------------------------------------

SessionWriter::SessionWriter(std::filesystem::path file, const SessionHeader& header)
    : m_Path(std::move(file)), m_FrameTime(header.frameTime), m_Checksum(c_ChecksumStart) {
    // The error code only keeps create_directories from throwing. If the folder can't be made,
    // opening the file fails and is reported there.
    std::error_code ec;
    if (m_Path.has_parent_path()) std::filesystem::create_directories(m_Path.parent_path(), ec);
    // Binary mode keeps line breaks as a single \\n on every platform, so the bytes in the file
    // are the ones WriteLine hashed.
    m_File.open(m_Path, std::ios::binary | std::ios::trunc);
    if (!m_File) {
        m_Ok = false;
        Log::Error("Replay: cannot write the recording '{}'; this session is not recorded", m_Path.string());
        return;
    }
    Json line;
    // Read takes the first line as the header, so this one has to be written before any frame.
    line["format"] = SessionRecording::c_FormatName;
    line["version"] = SessionRecording::c_FormatVersion;
    line["game"] = header.game;
    line["seed"] = header.seed;
    line["clockStartMs"] = header.clockStartMs;
    line["width"] = header.width;
    line["height"] = header.height;
    line["frameTime"] = header.frameTime;
    line["scenes"] = header.scenes;
    line["options"] = header.options;
    line["settings"] = SettingsJson(header.settings);
    // The key is written even without a remote config, because Read insists on the field and takes
    // null as \"none\".
    line["remoteConfig"] = header.remoteConfig ? Json(*header.remoteConfig) : Json(nullptr);
    WriteLine(line);
    Log::Info("Replay: recording this session to '{}'", m_Path.string());
}

void SessionWriter::WriteLine(const Json& line) {
    if (!m_Ok) return;
    // Indent -1 puts the object on one line, and breaks inside strings are escaped, so one object
    // is one line for Read. The replace handler swaps invalid UTF-8, in a key name for instance,
    // for a replacement character; the default would throw in the middle of a session.
    const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    m_Checksum = Fnv1a(m_Checksum, text);
    m_File << text;
    if (!m_File) {
        m_Ok = false;
        Log::Error("Replay: writing the recording '{}' failed; it will be refused as truncated", m_Path.string());
    }
}

// With a frame time of 0.02, frames 0 to 39 without events leave no trace. A key press in frame 40
// gives a line with frame 40 and its event, and a frame 41 that took 0.05 gives a line with dt
// 0.05 and an empty list.
void SessionWriter::AddFrame(int64_t frame, float dt, const std::vector<InputEvent>& events) {
    // A plain frame (no events, the usual frame time) has no line: the end line's count covers it.
    if (events.empty() && dt == m_FrameTime) return;
    Json line;
    line["frame"] = frame;
    if (dt != m_FrameTime) line["dt"] = dt;
    Json list = Json::array();
    for (const InputEvent& event : events)
        list.push_back(EventJson(event));
    // Written even when empty: Read requires the list on every frame line.
    line["events"] = std::move(list);
    WriteLine(line);
}

// Call once, after the last AddFrame, as nothing may follow the end line. If an earlier write
// failed, no end line is written, and its absence makes Read refuse the file.
void SessionWriter::Finish(int64_t frameCount, const std::vector<StoredSettings::Entry>& finalSettings) {
    if (!m_Ok) return;
    Json line;
    line["end"] = true;
    line["frames"] = frameCount;
    line["finalSettings"] = SettingsJson(finalSettings);
    // The checksum covers every line above this one, line breaks included.
    line["checksum"] = fmt::format("{:016x}", m_Checksum);
    WriteLine(line);
    m_File.close();
    if (m_Ok) Log::Info("Replay: recorded {} frames to '{}'", frameCount, m_Path.string());
}

// -- reading ---------------------------------------------------------------------------------------------------

std::optional<SessionRecording> SessionRecording::Read(const std::filesystem::path& file, std::string& error) {
    // Binary for the same reason as in the writer: translated line breaks would change the
    // checksum.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("replay '{}': cannot be read", file.string());
        return std::nullopt;
    }
    SessionRecording recording;
    uint64_t checksum = c_ChecksumStart;
    int lineNo = 0;
    bool ended = false;
    // Starting at -1 lets frame 0 be the first one and refuses negative numbers with the same
    // comparison.
    int64_t lastFrame = -1;
    std::string text;
    try {
        while (std::getline(in, text)) {
            ++lineNo;
            if (ended) throw Bad{"there is more after the end line"};
            // getline reaches the end of the file only when the last line lacks its break. This
            // just picks the wording of the error below; a last line that parses is still
            // accepted.
            const bool complete = !in.eof();
            // With exceptions turned off, a parse error comes back as a discarded value, which the
            // next check turns into a Bad.
            Json line = Json::parse(text, nullptr, false);
            if (line.is_discarded() || !line.is_object())
                throw Bad{complete ? "not a JSON object (the file is damaged)"
                                   : "the line is cut short (the file is truncated)"};
            if (lineNo == 1) {
                // Format and version are checked before the other fields, so that a file of
                // another version is reported as such and not as one with a missing field.
                if (!line.contains("format") || line["format"] != c_FormatName)
                    throw Bad{fmt::format("not a replay (its first line has no \"format\": \"{}\")", c_FormatName)};
                const int version = Get<int>(line, "version");
                if (version != c_FormatVersion)
                    throw Bad{fmt::format("format version {}; this game reads version {}", version, c_FormatVersion)};
                SessionHeader& h = recording.header;
                h.game = Get<std::string>(line, "game");
                h.seed = Get<uint32_t>(line, "seed");
                h.clockStartMs = Get<int64_t>(line, "clockStartMs");
                h.width = Get<int>(line, "width");
                h.height = Get<int>(line, "height");
                if (h.width <= 0 || h.height <= 0) throw Bad{"the screen size is not > 0"};
                h.frameTime = Get<float>(line, "frameTime");
                if (!(h.frameTime > 0.f)) throw Bad{"field 'frameTime' is not > 0"};
                h.scenes = Get<std::vector<std::string>>(line, "scenes");
                h.options = Field(line, "options");
                if (!h.options.is_object()) throw Bad{"field 'options' is not an object"};
                h.settings = ReadSettings(Field(line, "settings"), "settings");
                if (const Json& remote = Field(line, "remoteConfig"); !remote.is_null())
                    h.remoteConfig = Get<std::string>(line, "remoteConfig");
            } else if (line.contains("end")) {
                // Taken before this line is hashed, so it covers the header and all frame lines.
                // Both sides format 16 digits with leading zeros, which lets them be compared as
                // text.
                const std::string expected = fmt::format("{:016x}", checksum);
                if (Get<std::string>(line, "checksum") != expected)
                    throw Bad{"the checksum does not match the lines above it (the file is damaged)"};
                recording.frameCount = Get<int64_t>(line, "frames");
                // Frames count from 0, so a last line for frame 41 needs a count of at least 42.
                // With no frame lines lastFrame is still -1 and a count of 0 passes.
                if (recording.frameCount <= lastFrame) throw Bad{"the frame count is below the last frame's number"};
                recording.finalSettings = ReadSettings(Field(line, "finalSettings"), "finalSettings");
                ended = true;
                continue; // the end line is outside its own checksum
            } else {
                RecordedFrame frame;
                frame.frame = Get<int64_t>(line, "frame");
                // Numbers must rise strictly, so a repeated frame is refused as well. Gaps are
                // fine: they stand for the plain frames the writer left out.
                if (frame.frame <= lastFrame) throw Bad{fmt::format("frame {} is out of order", frame.frame)};
                lastFrame = frame.frame;
                // A line without dt had the usual frame time, just as AddFrame left it out.
                frame.dt = line.contains("dt") ? Get<float>(line, "dt") : recording.header.frameTime;
                // Unlike the header's frame time, a single frame may have taken 0 seconds.
                if (!(frame.dt >= 0.f)) throw Bad{"field 'dt' is not ≥ 0"};
                const Json& events = Field(line, "events");
                if (!events.is_array()) throw Bad{"field 'events' is not a list"};
                for (const Json& event : events)
                    frame.events.push_back(ReadEvent(event));
                recording.frames.push_back(std::move(frame));
            }
            // getline strips the line break, so it is put back to match what the writer hashed.
            // The raw text is hashed, not the parsed JSON, so even an added space is noticed.
            checksum = Fnv1a(checksum, text + "\n");
        }
    } catch (const Bad& bad) {
        error = fmt::format("replay '{}', line {}: {}", file.string(), lineNo, bad.what);
        return std::nullopt;
    }
    if (lineNo == 0) {
        error = fmt::format("replay '{}': the file is empty", file.string());
        return std::nullopt;
    }
    // Without an end line neither the frame count nor the checksum is known, so the frames read so
    // far are thrown away.
    if (!ended) {
        error = fmt::format("replay '{}': the file ends after line {} without its end line (it is truncated)",
                            file.string(), lineNo);
        return std::nullopt;
    }
    return recording;
}

} // namespace Engine
