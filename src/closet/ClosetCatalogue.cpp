/*
 * Reads the closet's JSON file into a ClosetCatalogue and refuses it at the first fault, with a
 * message built from the path of the faulty field. Load goes through names, figures, categories
 * and withheld items in that order, because the withheld numbers are checked against the item
 * lists read before them. Everything is collected in a local catalogue that replaces the caller's
 * only at the very end. Withheld then answers from the lists that were loaded.
 */
#include "closet/ClosetCatalogue.h"

#include "engine/DesignData.h"
#include "engine/DrawnPicture.h"
#include "engine/FieldPath.h"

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

bool ReadColor(const json& value, engine::Color& out)
{
    // The type is tested first because get_ref throws on anything but a string. A missing field
    // arrives here as null and so fails like a wrong one.
    return value.is_string() && Sprite::ParseColor(value.get_ref<const std::string&>(), out);
}

// A drawn picture ("@name") must be one the game defines, or nothing would show.
bool ReadSprite(const json& value, Sprite& out)
{
    return value.is_string() && Sprite::Parse(value.get_ref<const std::string&>(), out)
        && (!engine::DrawnPicture::Names(out.emoji) || engine::DrawnPicture::Find(out.emoji));
}

} // namespace

bool ClosetCatalogue::Withheld(int category, int item) const
{
    // A category outside 0 to 3 has no list, so nothing in it counts as withheld.
    if (category < 0 || category >= CategoryCount)
        return false;
    const auto& list = withheld[static_cast<std::size_t>(category)];
    return std::find(list.begin(), list.end(), item) != list.end();
}

bool ClosetCatalogue::Load(const std::string& path, ClosetCatalogue& out, std::string& error)
{
    json root;
    if (!engine::DesignData::ReadFile(path, root, error))
        return false;
    const engine::FieldPath file(path);
    // value() throws on JSON that is not an object, so this test has to come before the lookups
    // below.
    if (!root.is_object())
        return file.Fail(error, "must be an object");

    // Filled in place of out, so a failed load leaves the caller's catalogue as it was.
    ClosetCatalogue c;
    // A missing key yields null, which fails the array test and gets the same message as a wrong
    // type. The figures, categories and withheld lists below work the same way.
    const json& names = root.value("squadNames", json());
    if (!names.is_array() || names.size() != SquadCount)
        return file.Field("squadNames").Fail(error, "must list the 5 squad members' names");
    for (std::size_t s = 0; s < SquadCount; ++s) {
        if (!IsNonEmptyString(names[s]))
            return file.Field("squadNames").Index(s).Fail(error, "must be a non-empty text");
        c.squadNames[s] = names[s].get<std::string>();
    }

    const json& figures = root.value("figures", json());
    if (!figures.is_array() || figures.size() != SquadCount)
        return file.Field("figures").Fail(error, "must describe the 5 squad members");
    for (std::size_t s = 0; s < SquadCount; ++s) {
        const engine::FieldPath figure = file.Field("figures").Index(s);
        const json& f = figures[s];
        if (!f.is_object())
            return figure.Fail(error, "must be an object");
        FigureLook& look = c.figures[s];
        if (!ReadColor(f.value("fur", json()), look.fur))
            return figure.Field("fur").Fail(error, "must be a colour #RRGGBB");
        if (!ReadColor(f.value("hair", json()), look.hair))
            return figure.Field("hair").Fail(error, "must be a colour #RRGGBB");
        if (!ReadSprite(f.value("defaultHat", json()), look.defaultHat))
            return figure.Field("defaultHat").Fail(error, "must be a picture, or empty for none");
        const json& blurs = f.value("blurs", json());
        // Entry 2 colours every blur behind the figure, so a shorter list would leave those
        // without a colour.
        if (!blurs.is_array() || blurs.size() < 3)
            return figure.Field("blurs").Fail(error, "must list at least 3 colours");
        for (const auto& b : blurs) {
            engine::Color color;
            if (!ReadColor(b, color))
                return figure.Field("blurs").Fail(error, "must list colours #RRGGBB or #RRGGBBAA");
            look.blurs.push_back(color);
        }
    }

    const json& categories = root.value("categories", json());
    if (!categories.is_array() || categories.size() != CategoryCount)
        return file.Field("categories").Fail(error, "must list the 4 categories");
    for (std::size_t cat = 0; cat < CategoryCount; ++cat) {
        const engine::FieldPath field = file.Field("categories").Index(cat).Field("items");
        // A category that is not an object becomes null here and is reported as a faulty item
        // list; calling value() on it would throw.
        const json& items = categories[cat].is_object() ? categories[cat].value("items", json()) : json();
        if (!items.is_array() || static_cast<int>(items.size()) < MinimumItems[cat])
            return field.Fail(error, "must list at least " + std::to_string(MinimumItems[cat]) + " items");
        for (std::size_t n = 0; n < items.size(); ++n) {
            const engine::FieldPath itemField = field.Index(n);
            const json& item = items[n];
            if (!item.is_object())
                return itemField.Fail(error, "must be an object");
            ClosetItem entry;
            if (!IsNonEmptyString(item.value("name", json())))
                return itemField.Field("name").Fail(error, "must be a non-empty text");
            entry.name = item["name"].get<std::string>();
            // Only item 0, which stands for wearing nothing, may have an empty picture.
            if (!ReadSprite(item.value("sprite", json()), entry.sprite) || (n > 0 && entry.sprite.Empty()))
                return itemField.Field("sprite").Fail(error, "must be a picture: an emoji, a colour #RRGGBB or a drawn picture the game has");
            const json& cost = item.value("cost", json());
            // The price is compared as long long before it is narrowed to int, so 5000000000 is
            // refused and not cut down to some valid number. Item 0 must cost exactly 0, the
            // others at least 1.
            if (!cost.is_number_integer() || cost.get<long long>() < (n == 0 ? 0 : 1) || cost.get<long long>() > MaximumCost
                || (n == 0 && cost.get<long long>() != 0))
                return itemField.Field("cost").Fail(error, n == 0 ? "must be 0: everyone owns item 0" : "must be a whole number of Jewels from 1 to 99999");
            entry.cost = cost.get<int>();
            // The position and scale are optional and are applied after ReadSprite has filled the
            // sprite; without them the sprite keeps what it got there.
            if (item.contains("at")) {
                const json& at = item["at"];
                // Array, length and number types are tested before any value is read, since get
                // throws on a non-number. Both limits are inclusive: -280 and 280 pass.
                if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number()
                    || std::abs(at[0].get<double>()) > 280 || std::abs(at[1].get<double>()) > 280)
                    return itemField.Field("at").Fail(error, "must be two numbers from -280 to 280");
                entry.sprite.offset = { at[0].get<float>(), at[1].get<float>() };
            }
            if (item.contains("scale")) {
                const json& scale = item["scale"];
                if (!scale.is_number() || scale.get<double>() < 0.1 || scale.get<double>() > 4)
                    return itemField.Field("scale").Fail(error, "must be a number from 0.1 to 4");
                entry.sprite.scale = scale.get<float>();
            }
            if (cat == ShirtCategory) {
                Sprite promo;
                if (!ReadSprite(item.value("promo", json()), promo) || promo.Empty())
                    return itemField.Field("promo").Fail(error, "must be a picture");
                const json& arms = item.value("arms", json());
                // An empty list is accepted for shirts from 1 up and means the arms of shirt 0.
                // Shirt 0 itself must therefore have all four, as there is nothing further to fall
                // back on.
                if (!arms.is_array() || (arms.size() != 0 && arms.size() != ArmCount) || (n == 0 && arms.size() != ArmCount))
                    return itemField.Field("arms").Fail(error, n == 0 ? "must list 4 arm pieces" : "must list 4 arm pieces, or none for those of shirt 0");
                std::vector<Sprite> armSprites;
                for (const auto& a : arms) {
                    Sprite arm;
                    if (!ReadSprite(a, arm) || arm.Empty())
                        return itemField.Field("arms").Fail(error, "must list pictures or colours #RRGGBB");
                    armSprites.push_back(arm);
                }
                engine::Color front, behind;
                if (!ReadColor(item.value("blurFront", json()), front))
                    return itemField.Field("blurFront").Fail(error, "must be a colour #RRGGBBAA");
                if (!ReadColor(item.value("blurBehind", json()), behind))
                    return itemField.Field("blurBehind").Fail(error, "must be a colour #RRGGBBAA");
                // These four lists grow together, once per shirt, so that the shirt's number
                // indexes each of them. A push that is skipped for one shirt would shift the
                // entries of all later ones.
                c.shirtsPromoSprites.push_back(promo);
                c.armsForShirts.push_back(std::move(armSprites));
                c.colorsOfBlursFront.push_back(front);
                c.colorsOfBlursBehind.push_back(behind);
            }
            c.items[cat].push_back(std::move(entry));
        }
    }

    const json& withheld = root.value("withheld", json());
    if (!withheld.is_array() || withheld.size() != CategoryCount)
        return file.Field("withheld").Fail(error, "must give a list of item numbers for each of the 4 categories");
    // The item lists are complete by now, and their sizes give the upper limit for the numbers
    // checked here.
    for (std::size_t cat = 0; cat < CategoryCount; ++cat) {
        const engine::FieldPath field = file.Field("withheld").Index(cat);
        if (!withheld[cat].is_array())
            return field.Fail(error, "must be a list of item numbers");
        for (const auto& n : withheld[cat]) {
            // With 7 hats the valid numbers are 1 to 6. Item 0 is refused because it must stay
            // available to everyone as the choice of wearing nothing.
            if (!n.is_number_integer() || n.get<long long>() < 1 || n.get<long long>() >= static_cast<long long>(c.items[cat].size()))
                return field.Fail(error, "must name items of the category other than item 0");
            c.withheld[cat].push_back(n.get<int>());
        }
    }
    out = std::move(c);
    return true;
}
