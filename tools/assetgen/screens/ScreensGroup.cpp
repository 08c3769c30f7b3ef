// The "screens" asset group: stages, training hall, interface pictures, layouts and the select map.
// Every job paints on its own canvas with its own fixed seed, so the output does not depend on job order.
#include <filesystem>
#include <fstream>
#include <utility>

#include "tools/assetgen/Generator.h"
#include "tools/assetgen/screens/Canvas.h"
#include "tools/assetgen/screens/Layouts.h"
#include "tools/assetgen/screens/SelectMap.h"
#include "tools/assetgen/screens/Stages.h"
#include "tools/assetgen/screens/UiPictures.h"

namespace {

void generateScreens(const assetgen::GenContext& ctx) {
    std::vector<screens::PictureJob> jobs = screens::stageJobs();
    for (auto* more : {&screens::uiPictureJobs, &screens::layoutJobs, &screens::selectMapJobs}) {
        auto list = more();
        for (auto& j : list) jobs.push_back(std::move(j));
    }
    const std::filesystem::path preview = ctx.option("screens-preview");
    ctx.parallelFor(jobs.size(), [&](size_t i) {
        const std::vector<uint8_t> bytes = jobs[i].make();
        ctx.writeFile(jobs[i].path, bytes);
        if (preview.empty() || !jobs[i].path.ends_with(".jpg")) return;
        // JPEG pictures are also written as PNG for review tools that read PNG only.
        std::filesystem::path out = preview / jobs[i].path;
        out.replace_extension(".png");
        std::filesystem::create_directories(out.parent_path());
        const std::vector<uint8_t> png = screens::Canvas::jpegToPng(bytes);
        std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    });
}

assetgen::GroupRegistration screensGroupRegistration{
    "screens",
    generateScreens,
    {{"screens-preview", "DIR", "also write every JPEG picture as PNG into DIR"}}};

}  // namespace
