/*
 * Reads the addresses behind the game's links from a settings JSON file and puts each into a form
 * that can be opened. Load goes through LinkFields in order, so an address in links has the same
 * index as its field name. A web address is kept as written; other text must name a page beside
 * the settings file and becomes a file address.
 */
#include "ui/GameSettings.h"

#include "engine/DesignData.h"
#include "engine/FieldPath.h"

#include <filesystem>

namespace {

// Calling rfind with position 0 tests the start of the text only. The scheme must be in lower
// case, and a blank, line break or quote anywhere refuses the address.
bool IsWebAddress(const std::string& address)
{
    return (address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0)
        && address.find_first_of(" \t\r\n\"'") == std::string::npos;
}

// A page of the game's own: one plain file name, so it cannot lead out of the folder.
bool IsPageName(const std::string& name)
{
    // ".html" is itself 5 characters, so the shortest name that passes has 6, such as "a.html".
    // With slashes refused below, a name cannot step into another folder.
    if (name.size() <= 5 || name.front() == '.' || !name.ends_with(".html"))
        return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.'))
            return false;
    return true;
}

// file:// and the absolute path, with every byte that is not plain in an address escaped.
std::string FileAddress(const std::filesystem::path& page)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string address = "file://";
    // The bytes are taken as unsigned because a negative char would index outside Hex. A space,
    // 0x20, gives the digits 2 and 0 and becomes "%20".
    for (const unsigned char c : page.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_'
            || c == '.' || c == '~';
        if (plain) {
            address += static_cast<char>(c);
        } else {
            address += '%';
            address += Hex[c >> 4];
            address += Hex[c & 15];
        }
    }
    return address;
}

} // namespace

bool GameSettings::Load(const std::string& path, GameSettings& out, std::string& error)
{
    nlohmann::json root;
    if (!engine::DesignData::ReadFile(path, root, error))
        return false;
    const engine::FieldPath linksField = engine::FieldPath(path).Field("links");
    if (!root.is_object() || !root.contains("links") || !root["links"].is_object())
        return linksField.Fail(error, "must be an object");
    // Filled apart from `out`, so a fault in a later link does not leave the caller with half of
    // the new links.
    GameSettings settings;
    const auto& links = root["links"];
    for (std::size_t i = 0; i < LinkFields.size(); ++i) {
        const char* field = LinkFields[i];
        const engine::FieldPath link = linksField.Field(field);
        if (!links.contains(field) || !links[field].is_string())
            return link.Fail(error, "must be a text");
        const auto& address = links[field].get_ref<const std::string&>();
        if (IsWebAddress(address)) {
            settings.links[i] = address;
            continue;
        }
        if (!IsPageName(address))
            return link.Fail(error, "must be an http or https address or the name of a page beside it");
        std::error_code failed;
        const auto folder = std::filesystem::absolute(std::filesystem::path(path), failed).parent_path();
        const auto page = std::filesystem::weakly_canonical(folder / address, failed);
        // The folder is resolved like the page, so the two still match when the folder itself is
        // reached through a symbolic link.
        const auto home = std::filesystem::weakly_canonical(folder, failed);
        // A link that leads elsewhere (a page that is a link out of the folder) is not the game's own.
        if (failed || page.parent_path() != home || !std::filesystem::is_regular_file(page, failed)) {
            error = path + ": links." + field + ": no page " + address + " beside it";
            return false;
        }
        settings.links[i] = FileAddress(page);
    }
    out = std::move(settings);
    return true;
}
