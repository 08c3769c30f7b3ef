// GlobalFields: one table of every Global field drives both the JSON dump and the script's "set".
#include "game/core/GlobalFields.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>

#include "game/core/Global.h"

namespace {

// Describes each field of Global by name, type, value count and a function that finds its address,
// so that generic code can read and write it. toJson walks the table in order and reads through
// valueAt; set looks up one entry, parses the words with parseWord and then writes them. The type
// in an entry decides the pointer cast, so it has to match the member's real type. savedValues
// goes round the table, because its keys are those of the settings store.
enum class Type { Bool, Int, Float };

struct Field {
    const char* name;
    Type type;
    // Bounds both reading and writing at the address, so it must not exceed the member's real
    // size; 24 stands for the 4 by 6 rosters.
    int count;  // values (array length; 1 for scalars)
    // Takes the object at call time, so one static table serves any Global, a test's own object
    // included.
    std::function<void*(Global&)> address;
};

// Built on the first call and kept, so the pointers findField returns stay valid. The order here
// is the order of the JSON keys, as ordered_json keeps insertion order.
const std::vector<Field>& fields() {
    static const std::vector<Field> table = {
        {"isFirstTime", Type::Bool, 1, [](Global& g) -> void* { return &g.isFirstTime; }},
        {"isBgMusicEnable", Type::Bool, 1, [](Global& g) -> void* { return &g.isBgMusicEnable; }},
        {"isSoundEnable", Type::Bool, 1, [](Global& g) -> void* { return &g.isSoundEnable; }},
        {"playerHeroId", Type::Int, 1, [](Global& g) -> void* { return &g.playerHeroId; }},
        {"aiHeroId", Type::Int, 1, [](Global& g) -> void* { return &g.aiHeroId; }},
        {"challengeTeam", Type::Int, 3, [](Global& g) -> void* { return g.challengeTeam; }},
        {"challengeOpponents", Type::Int, 5, [](Global& g) -> void* { return g.challengeOpponents; }},
        {"isChallengeMode", Type::Bool, 1, [](Global& g) -> void* { return &g.isChallengeMode; }},
        {"challengeLevelTeams", Type::Int, 24,
         [](Global& g) -> void* { return &g.challengeLevelTeams[0][0]; }},
        {"challengeLevel", Type::Int, 1, [](Global& g) -> void* { return &g.challengeLevel; }},
        {"playerRemainingHp", Type::Float, 1, [](Global& g) -> void* { return &g.playerRemainingHp; }},
        {"playerRemainingMp", Type::Float, 1, [](Global& g) -> void* { return &g.playerRemainingMp; }},
        {"aiRemainingHp", Type::Float, 1, [](Global& g) -> void* { return &g.aiRemainingHp; }},
        {"aiRemainingMp", Type::Float, 1, [](Global& g) -> void* { return &g.aiRemainingMp; }},
        {"heroLock2", Type::Bool, 1, [](Global& g) -> void* { return &g.heroLock2; }},
        {"heroLock4", Type::Bool, 1, [](Global& g) -> void* { return &g.heroLock4; }},
        {"heroLock9", Type::Bool, 1, [](Global& g) -> void* { return &g.heroLock9; }},
        {"heroLock10", Type::Bool, 1, [](Global& g) -> void* { return &g.heroLock10; }},
        {"heroLock11", Type::Bool, 1, [](Global& g) -> void* { return &g.heroLock11; }},
        {"heroLock12", Type::Bool, 1, [](Global& g) -> void* { return &g.heroLock12; }},
    };
    return table;
}

// A linear search for the exact name, case included; the result points into the static table, and
// null means there is no such field.
const Field* findField(const std::string& name) {
    for (const Field& field : fields())
        if (name == field.name) return &field;
    return nullptr;
}

nlohmann::ordered_json valueAt(const Field& field, void* address, int index) {
    switch (field.type) {
        case Type::Bool:
            return static_cast<bool*>(address)[index];
        case Type::Int:
            return static_cast<int32_t*>(address)[index];
        case Type::Float:
            return static_cast<float*>(address)[index];
    }
    return nullptr;
}

// Writes just the output that matches the type and leaves the other two alone; on false none of
// the three is changed.
bool parseWord(Type type, const std::string& word, bool& b, int32_t& i, float& f) {
    if (type == Type::Bool) {
        if (word == "true" || word == "false") {
            b = word == "true";
            return true;
        }
        return false;
    }
    char* end = nullptr;
    // strtol and strtof set errno on a range error but do not reset it, so an old value would
    // reject a good word.
    errno = 0;
    if (type == Type::Int) {
        const long value = std::strtol(word.c_str(), &end, 10);
        // Each test catches a different word: an empty one parses as 0, "12x" stops at the x, and
        // 3000000000 fits a 64-bit long without setting errno but not an int32_t.
        if (word.empty() || *end || errno || value < INT32_MIN || value > INT32_MAX) return false;
        i = static_cast<int32_t>(value);
        return true;
    }
    const float value = std::strtof(word.c_str(), &end);
    // strtof accepts "nan" and "inf" without an error, and JSON has no number for them, so
    // isfinite turns them away.
    if (word.empty() || *end || errno || !std::isfinite(value)) return false;
    f = value;
    return true;
}

// Completes the phrase "wants ..." in the error text of set.
const char* typeName(Type type) {
    switch (type) {
        case Type::Bool:
            return "true or false";
        case Type::Int:
            return "an integer";
        case Type::Float:
            return "a number";
    }
    return "?";
}

}  // namespace

nlohmann::ordered_json GlobalFields::toJson(const Global& global) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    Global& g = const_cast<Global&>(global);  // the table hands out writable addresses; only read here
    for (const Field& field : fields()) {
        void* address = field.address(g);
        if (field.count == 1) {
            out[field.name] = valueAt(field, address, 0);
        } else if (field.count == 24) {
            // The rosters become four rows of six; row 2, cell 3 is read at flat index 2 * 6 + 3 =
            // 15.
            nlohmann::ordered_json rows = nlohmann::ordered_json::array();
            for (int row = 0; row < 4; ++row) {
                nlohmann::ordered_json cells = nlohmann::ordered_json::array();
                for (int cell = 0; cell < 6; ++cell) cells.push_back(valueAt(field, address, row * 6 + cell));
                rows.push_back(cells);
            }
            out[field.name] = rows;
        } else {
            nlohmann::ordered_json cells = nlohmann::ordered_json::array();
            for (int i = 0; i < field.count; ++i) cells.push_back(valueAt(field, address, i));
            out[field.name] = cells;
        }
    }
    return out;
}

nlohmann::ordered_json GlobalFields::savedValues(const Global& global) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["isFirstTime"] = global.isFirstTime;
    // Capitalised like the settings key, while toJson gives the same value under the member name
    // challengeLevel.
    out["ChallengeLevel"] = global.challengeLevel;
    out["heroLock2"] = global.heroLock2;
    out["heroLock4"] = global.heroLock4;
    out["heroLock9"] = global.heroLock9;
    out["heroLock10"] = global.heroLock10;
    out["heroLock11"] = global.heroLock11;
    out["heroLock12"] = global.heroLock12;
    return out;
}

bool GlobalFields::has(const std::string& name) {
    return findField(name) != nullptr;
}

bool GlobalFields::set(Global& global, const std::string& name, const std::vector<std::string>& words,
                       std::string& error) {
    const Field* field = findField(name);
    if (!field) {
        error = "no Global field called '" + name + "'";
        return false;
    }
    // Arrays are set whole: challengeTeam needs three words and challengeLevelTeams all 24, row by
    // row, so words[7] lands in row 1, cell 1.
    if (static_cast<int>(words.size()) != field->count) {
        error = name + " takes " + std::to_string(field->count) + (field->count == 1 ? " value" : " values") +
                ", got " + std::to_string(words.size());
        return false;
    }
    // Check every word before writing any, so a bad line changes nothing.
    std::vector<bool> bools(words.size());
    std::vector<int32_t> ints(words.size());
    std::vector<float> floats(words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        bool b = false;
        int32_t n = 0;
        float f = 0;
        if (!parseWord(field->type, words[i], b, n, f)) {
            error = name + " wants " + typeName(field->type) + ", got '" + words[i] + "'";
            return false;
        }
        // Only the vector for the field's type carries parsed values; the other two take the
        // defaults above.
        bools[i] = b;
        ints[i] = n;
        floats[i] = f;
    }
    void* address = field->address(global);
    for (size_t i = 0; i < words.size(); ++i) {
        switch (field->type) {
            case Type::Bool:
                static_cast<bool*>(address)[i] = bools[i];
                break;
            case Type::Int:
                static_cast<int32_t*>(address)[i] = ints[i];
                break;
            case Type::Float:
                static_cast<float*>(address)[i] = floats[i];
                break;
        }
    }
    return true;
}
