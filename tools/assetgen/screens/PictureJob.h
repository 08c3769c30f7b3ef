// One generated file: its path below the resource folder and the painter that makes its bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace screens {

struct PictureJob {
    std::string path;
    std::function<std::vector<uint8_t>()> make;
};

}  // namespace screens
