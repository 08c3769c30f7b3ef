// Fuzz target: the scenario runner's script reader (docs/runner.md). An accepted script's `set` commands are
// applied to a scratch Global as the runner would, and its fields written as the trace's JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/app/Script.h"
#include "game/core/Global.h"
#include "game/core/GlobalFields.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto commands = Script::parse(text, "fuzz.txt", error);
    if (!commands) {
        if (error.rfind("fuzz.txt:", 0) != 0) std::abort();  // every message names the file and line
        return 0;
    }
    Global* global = new Global();
    for (const ScriptCommand& command : *commands) {
        if (command.line < 1 || command.finger < 0 || command.finger > 9) std::abort();
        if (command.kind == ScriptCommand::Kind::Frames && command.count < 0) std::abort();
        if (command.kind != ScriptCommand::Kind::Set || Script::isFighterField(command.name)) continue;
        std::string problem;
        // The reader checked these values already; applying them again must succeed.
        if (!GlobalFields::set(*global, command.name, command.values, problem)) std::abort();
    }
    (void)GlobalFields::toJson(*global).dump();
    (void)GlobalFields::savedValues(*global).dump();
    global->release();
    return 0;
}
