// Asset group "heroes": the thirteen fighters' skeleton files with their atlases, and their portraits.
// Writes Heros/<name>/<name>.ExportJson and .png, the special's effect Heros/<name>/<name>_dazhao.ExportJson
// and .png, the portraits SelectScene/Hero/r1.png .. r13.png and the names SelectScene/Hero/name1.png ..
// name13.png (name and style) and label1.png .. label13.png (the name alone).
// Option --contact-sheet FILE also writes a review sheet of every fighter's key poses and portraits.
#include <memory>
#include <string>
#include <vector>

#include "tools/assetgen/Generator.h"
#include "tools/assetgen/heroes/AtlasPacker.h"
#include "tools/assetgen/heroes/ContactSheet.h"
#include "tools/assetgen/heroes/HeroKit.h"
#include "tools/assetgen/heroes/HeroNames.h"
#include "tools/assetgen/heroes/PortraitPainter.h"
#include "tools/assetgen/heroes/SkeletonWriter.h"

namespace heroes {

namespace {

void generateHeroes(const assetgen::GenContext& ctx) {
    const auto& looks = heroLooks();
    std::vector<std::unique_ptr<HeroKit>> kits(looks.size());
    ctx.parallelFor(looks.size(), [&](size_t i) {
        kits[i] = std::make_unique<HeroKit>(looks[i]);
        const HeroKit& kit = *kits[i];
        const std::string name = kit.look().name;
        const std::string folder = "Heros/" + name + "/";
        AtlasPacker atlas(kit.pictures());
        ctx.writeFile(folder + name + ".png", atlas.png());
        ctx.writeFile(folder + name + ".ExportJson", SkeletonWriter::write(kit, atlas, name + ".png"));
        const SpecialFx& fx = kit.specialFx();
        AtlasPacker fxAtlas(fx.pictures());
        ctx.writeFile(folder + fx.name() + ".png", fxAtlas.png());
        ctx.writeFile(folder + fx.name() + ".ExportJson", fx.write(fxAtlas, fx.name() + ".png"));
        auto portrait = PortraitPainter::paint(kit);
        ctx.writeFile("SelectScene/Hero/r" + std::to_string(i + 1) + ".png", encodePng(portrait.get()));
        ctx.writeFile("SelectScene/Hero/name" + std::to_string(i + 1) + ".png",
                      paintNameCard(static_cast<int>(i)));
        ctx.writeFile("SelectScene/Hero/label" + std::to_string(i + 1) + ".png",
                      paintNameLabel(static_cast<int>(i)));
    });
    const std::string sheet = ctx.option("contact-sheet");
    if (!sheet.empty()) {
        std::vector<const HeroKit*> all;
        for (const auto& k : kits) all.push_back(k.get());
        ContactSheet::write(all, sheet);
    }
}

const assetgen::GroupRegistration heroesGroupRegistration{
    "heroes",
    &generateHeroes,
    {{"contact-sheet", "FILE", "also write a review sheet of all fighters (PNG)"}}};

}  // namespace

}  // namespace heroes
