/*
 * Reads the closet's design data from a JSON file, checks it field by field and answers which
 * items are withheld. Load goes through names, figures, categories and withheld lists in that
 * order, stopping at the first bad field with a message that gives the path and the field. It
 * fills a local catalogue and hands it over only when everything has passed, so a failed load
 * leaves the caller's catalogue as it was.
 */
#include "closet/ClosetCatalogue.h"

#include "engine/DesignData.h"

#include <algorithm>

using engine::DesignData::IsNonEmptyString;
using nlohmann::json;

namespace {

// Item numbers the closet's rules single out, so the catalogue must reach them:
// the starting items (5, 14, 13), hat 6, the drawing orders of accessories up to 14
// and the wings at back item 5.
constexpr std::array<int, ClosetCatalogue::CategoryCount> MinimumItems = { 7, 15, 14, 6 };
// Jewels are shown as plain counts below a million; a price stays well inside.
constexpr int MaximumCost = 99999;

// The type test comes first because get_ref throws on a value that is not a string. A missing key
// arrives here as null and so fails like a wrong type.
bool ReadColor(const json& value, engine::Color& out)
{
    return value.is_string() && Sprite::ParseColor(value.get_ref<const std::string&>(), out);
}

// Success does not promise a picture: callers that need one also test Empty().
bool ReadSprite(const json& value, Sprite& out)
{
    return value.is_string() && Sprite::Parse(value.get_ref<const std::string&>(), out);
}

} // namespace

// A category out of range counts as not withheld rather than indexing past the lists.
bool ClosetCatalogue::Withheld(int category, int item) const
{
    if (category < 0 || category >= CategoryCount)
        return false;
    const auto& list = withheld[static_cast<std::size_t>(category)];
    return std::find(list.begin(), list.end(), item) != list.end();
}

bool ClosetCatalogue::Load(const std::string& path, ClosetCatalogue& out, std::string& error)
{
    json root;
    // A file that cannot be read ends the load here, with error left to ReadFile to fill.
    if (!engine::DesignData::ReadFile(path, root, error))
        return false;
    std::string where;
    // Sets the message and returns false, so each check can report and leave in one statement. The
    // text is copied into error at once, which lets callers pass the c_str() of a temporary.
    auto fail = [&](const std::string& field, const char* why) {
        error = path + ": " + field + " " + why;
        return false;
    };
    // Must come before the lookups below, since value() throws on anything but an object.
    if (!root.is_object())
        return fail("", "must be an object");

    ClosetCatalogue c;
    // value() returns a copy, which the const reference keeps alive to the end of its scope. The
    // null default makes an absent key fail the array test.
    const json& names = root.value("squadNames", json());
    if (!names.is_array() || names.size() != SquadCount)
        return fail("squadNames", "must list the 5 squad members' names");
    for (std::size_t s = 0; s < SquadCount; ++s) {
        if (!IsNonEmptyString(names[s]))
            return fail("squadNames[" + std::to_string(s) + "]", "must be a non-empty text");
        c.squadNames[s] = names[s].get<std::string>();
    }

    const json& figures = root.value("figures", json());
    if (!figures.is_array() || figures.size() != SquadCount)
        return fail("figures", "must describe the 5 squad members");
    for (std::size_t s = 0; s < SquadCount; ++s) {
        const std::string field = "figures[" + std::to_string(s) + "].";
        const json& f = figures[s];
        if (!f.is_object())
            return fail(field, "must be an object");
        FigureLook& look = c.figures[s];
        if (!ReadColor(f.value("fur", json()), look.fur))
            return fail(field + "fur", "must be a colour #RRGGBB");
        if (!ReadColor(f.value("hair", json()), look.hair))
            return fail(field + "hair", "must be a colour #RRGGBB");
        // Empty() is not tested here, so a figure may go without a default hat, but the key must
        // still be there as text.
        if (!ReadSprite(f.value("defaultHat", json()), look.defaultHat))
            return fail(field + "defaultHat", "must be a picture, or empty for none");
        const json& blurs = f.value("blurs", json());
        // At least three entries, so that index 2 exists; further ones are kept too.
        if (!blurs.is_array() || blurs.size() < 3)
            return fail(field + "blurs", "must list at least 3 colours");
        for (const auto& b : blurs) {
            engine::Color color;
            if (!ReadColor(b, color))
                return fail(field + "blurs", "must list colours #RRGGBB or #RRGGBBAA");
            look.blurs.push_back(color);
        }
    }

    const json& categories = root.value("categories", json());
    if (!categories.is_array() || categories.size() != CategoryCount)
        return fail("categories", "must list the 4 categories");
    for (std::size_t cat = 0; cat < CategoryCount; ++cat) {
        const std::string field = "categories[" + std::to_string(cat) + "].items";
        // A category that is not an object becomes null and fails the array test below, instead of
        // making value() throw.
        const json& items = categories[cat].is_object() ? categories[cat].value("items", json()) : json();
        // The position in the list is the item number, so a minimum of 7 guarantees items 0 to 6.
        if (!items.is_array() || static_cast<int>(items.size()) < MinimumItems[cat])
            return fail(field, ("must list at least " + std::to_string(MinimumItems[cat]) + " items").c_str());
        for (std::size_t n = 0; n < items.size(); ++n) {
            const std::string itemField = field + "[" + std::to_string(n) + "].";
            const json& item = items[n];
            if (!item.is_object())
                return fail(itemField, "must be an object");
            ClosetItem entry;
            if (!IsNonEmptyString(item.value("name", json())))
                return fail(itemField + "name", "must be a non-empty text");
            entry.name = item["name"].get<std::string>();
            // Only item 0 may have an empty sprite, as it stands for wearing nothing.
            if (!ReadSprite(item.value("sprite", json()), entry.sprite) || (n > 0 && entry.sprite.Empty()))
                return fail(itemField + "sprite", "must be a picture");
            const json& cost = item.value("cost", json());
            // The range is tested as long long, before the narrowing to int: 4294967297 is refused
            // here, whereas as a 32-bit int it would turn into 1 and pass. A cost written as 5.0
            // is refused as well, being a floating-point number in JSON.
            if (!cost.is_number_integer() || cost.get<long long>() < (n == 0 ? 0 : 1) || cost.get<long long>() > MaximumCost
                || (n == 0 && cost.get<long long>() != 0))
                return fail(itemField + "cost", n == 0 ? "must be 0: everyone owns item 0" : "must be a whole number of Jewels from 1 to 99999");
            entry.cost = cost.get<int>();
            // Optional: without it the sprite keeps the offset it had after parsing. The contains
            // test is needed because operator[] on a const object requires the key to exist.
            if (item.contains("at")) {
                const json& at = item["at"];
                // Array and size are tested before the elements are touched. The limits are
                // inclusive, so -280 and 280 both pass.
                if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number()
                    || std::abs(at[0].get<double>()) > 280 || std::abs(at[1].get<double>()) > 280)
                    return fail(itemField + "at", "must be two numbers from -280 to 280");
                entry.sprite.offset = { at[0].get<float>(), at[1].get<float>() };
            }
            // Optional like the offset, with 0.1 and 4 themselves allowed.
            if (item.contains("scale")) {
                const json& scale = item["scale"];
                if (!scale.is_number() || scale.get<double>() < 0.1 || scale.get<double>() > 4)
                    return fail(itemField + "scale", "must be a number from 0.1 to 4");
                entry.sprite.scale = scale.get<float>();
            }
            // Shirts carry extra data in four lists parallel to the items, each indexed by shirt
            // number.
            if (cat == ShirtCategory) {
                Sprite promo;
                if (!ReadSprite(item.value("promo", json()), promo) || promo.Empty())
                    return fail(itemField + "promo", "must be a picture");
                const json& arms = item.value("arms", json());
                // Shirt 0 must list all its arms, because shirts with an empty list rely on them.
                // A list of 3 is refused, and so is a missing key: a shirt without arms of its own
                // needs an explicit empty array.
                if (!arms.is_array() || (arms.size() != 0 && arms.size() != ArmCount) || (n == 0 && arms.size() != ArmCount))
                    return fail(itemField + "arms", n == 0 ? "must list 4 arm pieces" : "must list 4 arm pieces, or none for those of shirt 0");
                std::vector<Sprite> armSprites;
                for (const auto& a : arms) {
                    Sprite arm;
                    if (!ReadSprite(a, arm) || arm.Empty())
                        return fail(itemField + "arms", "must list pictures or colours #RRGGBB");
                    armSprites.push_back(arm);
                }
                engine::Color front, behind;
                if (!ReadColor(item.value("blurFront", json()), front))
                    return fail(itemField + "blurFront", "must be a colour #RRGGBBAA");
                if (!ReadColor(item.value("blurBehind", json()), behind))
                    return fail(itemField + "blurBehind", "must be a colour #RRGGBBAA");
                // One entry goes into each list for every shirt, even when armSprites is empty.
                // Skipping one would shift the later shirts against their item numbers.
                c.shirtsPromoSprites.push_back(promo);
                c.armsForShirts.push_back(std::move(armSprites));
                c.colorsOfBlursFront.push_back(front);
                c.colorsOfBlursBehind.push_back(behind);
            }
            c.items[cat].push_back(std::move(entry));
        }
    }

    // Checked after the categories, because the valid numbers depend on how many items were
    // loaded.
    const json& withheld = root.value("withheld", json());
    if (!withheld.is_array() || withheld.size() != CategoryCount)
        return fail("withheld", "must give a list of item numbers for each of the 4 categories");
    for (std::size_t cat = 0; cat < CategoryCount; ++cat) {
        const std::string field = "withheld[" + std::to_string(cat) + "]";
        if (!withheld[cat].is_array())
            return fail(field, "must be a list of item numbers");
        for (const auto& n : withheld[cat]) {
            // With 7 items in the category, 1 to 6 are accepted. Item 0 cannot be withheld, and a
            // number listed twice does no harm to the search in Withheld.
            if (!n.is_number_integer() || n.get<long long>() < 1 || n.get<long long>() >= static_cast<long long>(c.items[cat].size()))
                return fail(field, "must name items of the category other than item 0");
            c.withheld[cat].push_back(n.get<int>());
        }
    }
    // The only write to out, reached once every check has passed.
    out = std::move(c);
    return true;
}
