// Fuzz target: the desktop controls file (controls.txt, docs/controls-file.md). Each bad line must be
// reported on one line naming the file and the line; every binding that results must be a real key or
// button, since the desktop input acts on them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/app/ControlsFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    const ControlsFile::Bindings bindings = ControlsFile::parse(text, "controls.txt", problems);
    for (const std::string& problem : problems) {
        fuzz::checkErrorLine(problem, "controls");
        if (problem.rfind("controls.txt:", 0) != 0) std::abort();
    }
    // A key or button acts for one action only (the reader refuses a line that would share one).
    std::vector<int> keyOwner(1024, -1), padOwner(1024, -1);
    for (size_t a = 0; a < ControlsFile::kActionCount; ++a) {
        for (eng::KeyCode key : bindings.keys[a]) {
            const int code = static_cast<int>(key);
            if (key == eng::KeyCode::NONE || code < 0 || code >= 1024) std::abort();
            if (keyOwner[code] != -1 && keyOwner[code] != static_cast<int>(a)) std::abort();
            keyOwner[code] = static_cast<int>(a);
        }
        for (eng::PadButton button : bindings.pad[a]) {
            const int code = static_cast<int>(button);
            if (code < 0 || code >= 1024) std::abort();
            if (padOwner[code] != -1 && padOwner[code] != static_cast<int>(a)) std::abort();
            padOwner[code] = static_cast<int>(a);
        }
    }
    for (size_t a = 0; a < ControlsFile::kActionCount; ++a) {
        const char* name = ControlsFile::actionName(static_cast<ControlsFile::Action>(a));
        if (!name || ControlsFile::actionFromName(name) != static_cast<ControlsFile::Action>(a)) std::abort();
    }
    return 0;
}
