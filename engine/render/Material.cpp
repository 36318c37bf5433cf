/*
 * Keeps a material's colours, numbers, keywords and texture settings as plain state and builds one
 * from content JSON. Property names become integer ids through one table shared by all materials,
 * and each material searches its own short lists by id. The setters raise the version, so a reader
 * that remembers the last number it saw can tell that something was set since. Load fills a new
 * material through those same setters and returns null with an error text at the first bad member.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "engine/core/SerialTypes.h"
#include "engine/render/Picture.h"

namespace engine {

namespace {
// Names are interned for the whole run; ids start at 1 so 0 never names a property.
struct PropertyTable {
    std::map<std::string, int, std::less<>> ids;
    // The empty entry fills slot 0, so the first real name gets id 1 and an id doubles as its
    // index here.
    std::vector<std::string> names{""};
};
PropertyTable& Properties() {
    static PropertyTable table;
    return table;
}
}  // namespace

// Looking up a name also registers it, so even a getter called with a new name adds an entry that
// stays for the run. The new id is the list's size before the push, so both containers must grow
// together.
int Material::PropertyToID(std::string_view name) {
    PropertyTable& t = Properties();
    if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
    const int id = int(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(std::string(name), id);
    return id;
}

std::string Material::PropertyName(int id) {
    const PropertyTable& t = Properties();
    return id > 0 && std::size_t(id) < t.names.size() ? t.names[std::size_t(id)] : std::string();
}

int Material::MainColorID() {
    static const int id = PropertyToID("_Color");
    return id;
}

// The version is not copied but starts again at 0, so version numbers say nothing when compared
// between a copy and its source.
Material::Material(const Material& other)
    : Asset(),
      colors_(other.colors_),
      floats_(other.floats_),
      keywords_(other.keywords_),
      mainTextureOffset_(other.mainTextureOffset_),
      mainTextureScale_(other.mainTextureScale_),
      mainTexture_(other.mainTexture_) {
    SetName(other.Name() + " (Instance)");
}

Color Material::GetColor(int id) const {
    for (const auto& [k, v] : colors_)
        if (k == id) return v;
    return Color::Clear();
}

// Raises the version even when the value is the same as before, unlike the keyword calls, which
// leave it alone when nothing changes.
void Material::SetColor(int id, const Color& value) {
    ++version_;
    for (auto& [k, v] : colors_)
        if (k == id) {
            v = value;
            return;
        }
    colors_.emplace_back(id, value);
}

float Material::GetFloat(int id) const {
    for (const auto& [k, v] : floats_)
        if (k == id) return v;
    return 0.0f;
}

void Material::SetFloat(int id, float value) {
    ++version_;
    for (auto& [k, v] : floats_)
        if (k == id) {
            v = value;
            return;
        }
    floats_.emplace_back(id, value);
}

// Colours and numbers live in separate lists, so one id can be present in both.
bool Material::HasProperty(int id) const {
    return std::any_of(colors_.begin(), colors_.end(), [id](const auto& p) { return p.first == id; }) ||
           std::any_of(floats_.begin(), floats_.end(), [id](const auto& p) { return p.first == id; });
}

void Material::EnableKeyword(std::string_view keyword) {
    // Keeps the list free of duplicates, which is why DisableKeyword can stop after erasing one
    // entry.
    if (IsKeywordEnabled(keyword)) return;
    keywords_.emplace_back(keyword);
    ++version_;
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = std::find(keywords_.begin(), keywords_.end(), keyword);
    if (it == keywords_.end()) return;
    keywords_.erase(it);
    ++version_;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

void Material::SetMainTextureOffset(const glm::vec2& offset) {
    mainTextureOffset_ = offset;
    ++version_;
}

void Material::SetMainTextureScale(const glm::vec2& scale) {
    mainTextureScale_ = scale;
    ++version_;
}

void Material::SetMainTexture(std::string path) {
    mainTexture_ = std::move(path);
    ++version_;
}

std::string Material::Describe() const {
    const Color c = GetColor();
    // The fixed text takes 16 characters and each number at most about 9, as in -1.23e-38, so 16 +
    // 4 * 9 = 52 plus the terminator fits.
    char buf[96];
    std::snprintf(buf, sizeof buf, " colour (%.3g, %.3g, %.3g, %.3g)", c.r, c.g, c.b, c.a);
    std::string out = "\"" + Name() + "\"" + buf;
    if (!keywords_.empty()) {
        out += " keywords";
        for (const std::string& k : keywords_) out += " " + k;
    }
    return out;
}

namespace {

// Hands each entry of an optional object member to `each`. A missing member counts as success; the
// first failure ends the loop, with the entries before it already applied, so the caller has to
// discard its half-filled material.
bool ReadNamed(const Json& data, const char* member, std::string& error,
               const std::function<bool(const std::string&, const Json&, ReadContext&)>& each) {
    auto it = data.find(member);
    if (it == data.end()) return true;
    if (!it->is_object()) {
        error = std::string("member \"") + member + "\": expected an object of names, got " + JsonKindName(*it);
        return false;
    }
    for (auto e = it->begin(); e != it->end(); ++e) {
        // A fresh context for each entry keeps the error text to that entry.
        StrictReadContext ctx;
        if (e.key().empty()) {
            error = std::string("member \"") + member + "\": a property needs a name";
            return false;
        }
        if (!each(e.key(), e.value(), ctx)) {
            error = std::string("member \"") + member + "\": \"" + e.key() + "\": " + ctx.Error();
            return false;
        }
    }
    return true;
}

}  // namespace

std::shared_ptr<Asset> Material::Load(const std::string&, const Json& data, std::string& error) {
    if (!data.is_object()) {
        error = "expected an object, got " + JsonKindName(data);
        return nullptr;
    }
    static const char* const known[] = {"color",       "colors",           "floats", "keywords", "mainTextureOffset",
                                        "mainTexture", "mainTextureScale"};
    // Names are checked before any value is read, so a misspelt "colour" is reported rather than
    // silently ignored.
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; })) {
            error = "unknown member \"" + it.key() + "\"";
            return nullptr;
        }
    }
    auto m = std::make_shared<Material>();
    // Without this a material that gives no "color" would read as clear. The order below matters
    // too: "colors" comes after "color", so a "_Color" listed there wins.
    m->SetColor(Color::White());
    if (auto it = data.find("color"); it != data.end()) {
        StrictReadContext ctx;
        Color c;
        if (!Serial<Color>::Read(*it, c, ctx)) {
            error = "member \"color\": " + ctx.Error();
            return nullptr;
        }
        m->SetColor(c);
    }
    if (!ReadNamed(data, "colors", error, [&](const std::string& name, const Json& j, ReadContext& ctx) {
            Color c;
            if (!Serial<Color>::Read(j, c, ctx)) return false;
            m->SetColor(name, c);
            return true;
        }))
        return nullptr;
    if (!ReadNamed(data, "floats", error, [&](const std::string& name, const Json& j, ReadContext& ctx) {
            float f = 0.0f;
            if (!Serial<float>::Read(j, f, ctx)) return false;
            m->SetFloat(name, f);
            return true;
        }))
        return nullptr;
    if (auto it = data.find("keywords"); it != data.end()) {
        StrictReadContext ctx;
        std::vector<std::string> words;
        if (!Serial<std::vector<std::string>>::Read(*it, words, ctx)) {
            error = "member \"keywords\": " + ctx.Error();
            return nullptr;
        }
        // Repeated words collapse into one here.
        for (const std::string& w : words) m->EnableKeyword(w);
    }
    if (auto it = data.find("mainTextureOffset"); it != data.end()) {
        StrictReadContext ctx;
        glm::vec2 offset(0.0f);
        if (!Serial<glm::vec2>::Read(*it, offset, ctx)) {
            error = "member \"mainTextureOffset\": " + ctx.Error();
            return nullptr;
        }
        m->SetMainTextureOffset(offset);
    }
    if (auto it = data.find("mainTextureScale"); it != data.end()) {
        StrictReadContext ctx;
        glm::vec2 scale(1.0f);
        if (!Serial<glm::vec2>::Read(*it, scale, ctx)) {
            error = "member \"mainTextureScale\": " + ctx.Error();
            return nullptr;
        }
        m->SetMainTextureScale(scale);
    }
    if (auto it = data.find("mainTexture"); it != data.end()) {
        if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
            error = "member \"mainTexture\": expected a file under the content folder";
            return nullptr;
        }
        // A picture that does not decode is said now, naming its file, not
        // found out the first time something draws the surface.
        const std::string& file = it->get_ref<const std::string&>();
        // Decoded only as a check: the picture is dropped at the end of this block and the
        // material keeps just the path.
        Picture picture;
        if (!ReadContentPicture(file, picture, error)) {
            error = "member \"mainTexture\": " + error;
            return nullptr;
        }
        m->SetMainTexture(file);
    }
    return m;
}

}  // namespace engine
