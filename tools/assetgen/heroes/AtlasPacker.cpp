// Two pixels of clear space around each picture keep linear filtering from bleeding between pictures.
#include "tools/assetgen/heroes/AtlasPacker.h"

#include <algorithm>
#include <stdexcept>

namespace heroes {

namespace {

// Places pictures on shelves, tallest first, and paints them into one PNG. The constructor fixes
// the slots and the height; png() fetches the surfaces later through the kept reference, so the
// picture map must outlive the packer. Slots are filed under the picture's own name and looked up
// in that map, so its keys must equal those names.
constexpr int kGap = 2;

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::vector<uint8_t> encodePng(cairo_surface_t* surface) {
    std::vector<uint8_t> bytes;
    if (cairo_surface_write_to_png_stream(surface, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot encode a PNG");
    return bytes;
}

AtlasPacker::AtlasPacker(const std::map<std::string, Picture>& pictures, int width)
    : pictures_(pictures), width_(width) {
    std::vector<const Picture*> order;
    for (const auto& [name, pic] : pictures)
        if (!pic.empty()) order.push_back(&pic);
    // Pictures of equal height stay in the map's name order, which keeps the layout reproducible.
    std::stable_sort(order.begin(), order.end(),
                     [](const Picture* a, const Picture* b) { return a->height() > b->height(); });
    int x = kGap, y = kGap, shelf = 0;
    for (const Picture* p : order) {
        if (p->width() + 2 * kGap > width_)
            throw std::runtime_error("picture " + p->name() + " is wider than the atlas");
        // With a width of 512, a picture 300 wide moves x from 2 to 304; one 250 wide would then
        // end at 556 with its gap, so it opens a new shelf.
        if (x + p->width() + kGap > width_) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        slots_[p->name()] = {x, y, p->width(), p->height()};
        x += p->width() + kGap;
        shelf = std::max(shelf, p->height());
    }
    height_ = y + shelf + kGap;
}

std::vector<uint8_t> AtlasPacker::png() const {
    cairo_surface_t* atlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    cairo_t* cr = cairo_create(atlas);
    // SOURCE copies colour and alpha as they are instead of blending them with the empty atlas.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (const auto& [name, slot] : slots_) {
        cairo_set_source_surface(cr, pictures_.at(name).surface(), slot.x, slot.y);
        cairo_rectangle(cr, slot.x, slot.y, slot.width, slot.height);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(atlas);
    auto bytes = encodePng(atlas);
    cairo_surface_destroy(atlas);
    return bytes;
}

}  // namespace heroes
