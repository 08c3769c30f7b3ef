// Exact-fit mapping, the texture cache, smooth sampling of scaled pictures, and headless screenshots drawn
// the same as a direct render.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/director/View.h"
#include "engine/log/Log.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureLoader.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/render/sdl/SdlTextureData.h"
#include "tests/support/LogCapture.h"

namespace eng {
namespace {

// Each rendering test draws known shapes or pictures between beginFrame and endFrame, reads the
// result back as an Image or a saved PNG, and compares pixels or counts with values worked out by
// hand. The design area is 800 by 480 with y growing upwards, while image rows count from the top,
// so the expected rows are flipped. Pictures that are not held by the texture cache are retained
// before drawing and released at the end of the test. One helper plays the same frame into a
// recording renderer and a direct one, so that their outputs can be compared.
constexpr Color4B kRed{255, 0, 0, 255}, kBlack{0, 0, 0, 255};

// Alpha is left out, so comparisons made through these strings look at red, green and blue alone.
std::string describe(Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// The directory name holds the process id, which keeps test programs running side by side apart.
// Two objects alive at once in one process would share the directory, and the first to be
// destroyed would delete the other's files, so keep just one alive at a time.
class TempDir {
public:
    TempDir()
        : _path(std::filesystem::temp_directory_path() / ("runtime-render-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(_path);
    }
    ~TempDir() { std::filesystem::remove_all(_path); }
    // Only builds the path and creates nothing, which is how a test gets the name of a file that
    // does not exist.
    std::string file(const std::string& name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

// The bottom-left quarter of the design area must fill the bottom-left quarter of any output.
TEST(ExactFit, DesignAreaStretchesOnEachAxisOnItsOwn) {
    struct Case {
        int w, h;
    };
    // The sizes cover no scaling, x alone doubled, x halved with y doubled, and uneven factors: at
    // 1000x1000 design x 400 becomes 400 * 1.25 = 500 and design y 240 becomes 240 * 1000 / 480 =
    // 500, again the middle of the output.
    for (const Case& c : {Case{800, 480}, Case{1600, 480}, Case{400, 960}, Case{1000, 1000}}) {
        auto renderer = SdlRenderer::createOffscreen(c.w, c.h);
        ASSERT_TRUE(renderer);
        renderer->beginFrame(kBlack);
        renderer->drawSolidRect(Rect(0, 0, 400, 240), kRed);
        renderer->endFrame();
        Image frame;
        ASSERT_TRUE(renderer->readFrame(frame));
        const int qx = c.w / 2, qy = c.h / 2;  // quarter corner in pixels, rows from the top
        struct Probe {
            int x, y;
            Color4B expected;
        };
        // The probes sit on both sides of the quarter's corner, so an edge that is off by one
        // pixel fails. For 1600x480 the corner is (800, 240): pixel (799, 240) is the last red
        // one, (800, 240) is black to its right and (799, 239) is black above it.
        for (const Probe& p : {Probe{0, c.h - 1, kRed}, Probe{qx - 1, qy, kRed}, Probe{qx, qy, kBlack},
                               Probe{qx - 1, qy - 1, kBlack}, Probe{c.w - 1, 0, kBlack}}) {
            EXPECT_EQ(frame.pixel(p.x, p.y), p.expected)
                << c.w << "x" << c.h << " output, pixel (" << p.x << "," << p.y << "): expected "
                << describe(p.expected) << ", got " << describe(frame.pixel(p.x, p.y));
        }
    }
}

TEST(ExactFit, WindowPointsMapToDesignPoints) {
    View* view = View::createHeadless("map");
    // This frame is twice the design size on both axes, so a point is halved and its y flipped:
    // frame (400, 720) gives x = 400 / 2 = 200 and y = (960 - 720) / 2 = 120.
    view->setFrameSize(Size(1600, 960));
    struct Case {
        Vec2 frame, design;
    };
    for (const Case& c : {Case{{0, 0}, {0, 480}}, Case{{1600, 960}, {800, 0}}, Case{{800, 480}, {400, 240}},
                          Case{{400, 720}, {200, 120}}}) {
        const Vec2 got = view->frameToDesign(c.frame);
        EXPECT_FLOAT_EQ(got.x, c.design.x) << "frame (" << c.frame.x << "," << c.frame.y << ")";
        EXPECT_FLOAT_EQ(got.y, c.design.y) << "frame (" << c.frame.x << "," << c.frame.y << ")";
    }
}

TEST(TextureCache, MissingAndBrokenPicturesGiveNullAndOneLogLineEach) {
    TempDir dir;
    Image picture(6, 4, kRed);
    ASSERT_TRUE(picture.savePng(dir.file("good.png")));
    // The stream is a temporary, closed at the end of this statement, so the text is in the file
    // before anything tries to load it.
    std::ofstream(dir.file("broken.png")) << "not a picture";

    int errors = 0;
    // The sink writes to a local counter through a reference, so it must be removed before that
    // counter goes out of scope. Messages of other priorities are not counted.
    const int sink = setLogSink([&errors](LogPriority priority, const char*, const char*) {
        if (priority == LogPriority::Error) ++errors;
    });
    // The errors provoked below are expected, so they are kept out of the test output until the
    // loads are done.
    setLogToStderr(false);
    TextureCache& cache = TextureCache::instance();
    Texture* good = cache.load(dir.file("good.png"));
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->getPixelsWide(), 6);
    EXPECT_EQ(good->getPixelsHigh(), 4);
    EXPECT_EQ(cache.load(dir.file("good.png")), good) << "a second load must share the cached texture";
    // Two rounds over two bad files make four failing loads. The total of two errors checked below
    // holds only if the second round logs nothing, so a failure has to be remembered just as a
    // success is.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(cache.load(dir.file("missing.png")), nullptr);
        EXPECT_EQ(cache.load(dir.file("broken.png")), nullptr);
    }
    setLogToStderr(true);
    removeLogSink(sink);
    EXPECT_EQ(errors, 2) << "expected one log line per bad picture, however often it is asked for";
    // The cache is a single instance shared by the whole process, so it is emptied here to keep
    // textures of this test's deleted files from reaching later tests. The pointer in good is not
    // used after this.
    cache.clear();
}

// A picture file is sized from its header and decoded at its first draw by a renderer that reads pixels:
// headless frames, which are only recorded, never decode it. A file whose body cannot be decoded then, or
// that changed size since it was loaded, draws nothing, with one log line however often it is drawn.
TEST(TextureCache, PictureFilesDecodeAtTheirFirstDrawAndABadBodyDrawsNothing) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> afterLoad;  // what happens to the file once loaded
        const char* logged;                                 // nullptr: drawn, no log line
    };
    // A PNG's signature and header chunk take its first 33 bytes, so cutting the file at 60 bytes
    // leaves the size readable and the pixel data incomplete. The larger picture is valid in
    // itself and fails only because 80x80 no longer matches the 40x40 read at the load.
    const std::vector<Case> cases = {
        {"a valid picture", [](const std::string&) {}, nullptr},
        {"a body cut short", [](const std::string& path) { std::filesystem::resize_file(path, 60); },
         "cannot decode picture"},
        {"replaced by a larger picture",
         [](const std::string& path) { ASSERT_TRUE(Image(80, 80, kRed).savePng(path)); }, "changed size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case and destroyed at the end of the loop body, so the next case
        // starts with an empty directory although the path is the same.
        TempDir dir;
        const std::string path = dir.file("lazy.png");
        ASSERT_TRUE(Image(40, 40, kRed).savePng(path));
        testsupport::LogCapture log;
        std::string error;
        Texture* picture = loadTextureFile(path, &error);
        ASSERT_NE(picture, nullptr) << error;
        picture->retain();
        EXPECT_EQ(picture->getPixelsWide(), 40);
        // This must come after the load, which has already taken the width of 40, and before the
        // first draw, which is when the body is needed.
        c.afterLoad(path);
        const auto* data = static_cast<const SdlTextureData*>(picture->data());
        // The transform moves the 40x40 quad to design x and y 100..140, so the point (120, 120)
        // probed later is at its centre.
        const auto draw = [&](Renderer& renderer) {
            renderer.beginFrame(kBlack);
            renderer.drawTexture(picture, Rect(0, 0, 40, 40), AffineTransform{1, 0, 0, 1, 100, 100},
                                 Size(40, 40), DrawState{});
            renderer.endFrame();
        };
        HeadlessRenderer headless;
        // The recording renderer has to go first: once the software renderer has drawn the
        // picture, its pixels may be decoded and the check for a null surface would prove nothing.
        for (int frame = 0; frame < 3; ++frame) draw(headless);
        EXPECT_EQ(data->surface(), nullptr) << "recorded frames decoded the picture";
        auto software = SdlRenderer::createOffscreen(800, 480);
        ASSERT_TRUE(software);
        // Drawing three times shows that a bad picture is reported once and not again at each
        // frame.
        for (int frame = 0; frame < 3; ++frame) draw(*software);
        Image frame;
        ASSERT_TRUE(software->readFrame(frame));
        // Design (120, 120) is row 480 - 120 from the top.
        EXPECT_EQ(describe(frame.pixel(120, 360)), describe(c.logged ? kBlack : kRed));
        if (c.logged) {
            ASSERT_EQ(log.lines.size(), 1u) << log.all();
            EXPECT_NE(log.lines[0].find(c.logged), std::string::npos) << log.lines[0];
        } else {
            EXPECT_NE(data->surface(), nullptr) << "the software renderer keeps the decoded pixels";
            EXPECT_TRUE(log.lines.empty()) << log.all();
        }
        picture->release();
    }
}

// A black-and-white picture blown up, or turned, must show the greys between its pixels (smooth
// sampling, not blocks), while a 1:1 copy at whole pixels keeps every pixel exact.
TEST(SdlRenderer, ScaledAndRotatedPicturesAreSmoothAndOneToOneCopiesExact) {
    constexpr Color4B kWhite{255, 255, 255, 255};
    Image image(2, 2, kBlack);
    image.setPixel(1, 0, kWhite);
    image.setPixel(0, 1, kWhite);
    Texture* picture = createTextureFromImage(image, "checker");
    picture->retain();
    const Rect all(0, 0, 2, 2);
    auto renderer = SdlRenderer::createOffscreen(800, 480);
    ASSERT_TRUE(renderer);

    struct Case {
        const char* what;
        AffineTransform m;
    };
    // The second matrix is a turn combined with the scale: 80 * cos 30° = 69.282 and 80 * sin 30°
    // = 40. Either way the 2x2 picture covers about 160 * 160 = 25600 pixels, far more than the
    // 2000 greys asked for.
    const Case cases[] = {
        {"scaled 80x", AffineTransform{80, 0, 0, 80, 100, 100}},
        {"turned by 30 degrees, scaled 80x", AffineTransform{69.282f, 40, -40, 69.282f, 400, 100}},
    };
    for (const Case& c : cases) {
        renderer->beginFrame(kBlack);
        renderer->drawTexture(picture, all, c.m, Size(2, 2), DrawState{});
        renderer->endFrame();
        Image frame;
        ASSERT_TRUE(renderer->readFrame(frame));
        int greys = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 800; ++x) {
                // Black, white and the greys between them have equal channels, so green alone is
                // enough to judge a pixel.
                const int v = frame.pixel(x, y).g;
                greys += v > 20 && v < 235;
            }
        EXPECT_GT(greys, 2000) << c.what << ": expected smooth greys between the black and white pixels, got "
                               << greys << " grey pixels";
    }

    // Red occurs nowhere in the picture, so a pixel that was not drawn cannot pass for a black
    // one.
    renderer->beginFrame(Color4B{255, 0, 0, 255});
    renderer->drawTexture(picture, all, AffineTransform{1, 0, 0, 1, 100, 100}, Size(2, 2), DrawState{});
    renderer->endFrame();
    Image frame;
    ASSERT_TRUE(renderer->readFrame(frame));
    // The picture covers design y 100..102: frame rows 379 (its row 1, drawn lowest) and 378 (its row 0).
    struct Probe {
        int x, y;
        Color4B expected;
    };
    const int bottom = 480 - 100 - 1, top = bottom - 1;
    // Besides the four picture pixels, the neighbours at x 99 and x 102 must stay red, which
    // catches a copy that is shifted or smeared sideways.
    for (const Probe& p :
         {Probe{100, top, image.pixel(0, 0)}, Probe{101, top, image.pixel(1, 0)},
          Probe{100, bottom, image.pixel(0, 1)}, Probe{101, bottom, image.pixel(1, 1)},
          Probe{99, bottom, Color4B{255, 0, 0, 255}}, Probe{102, top, Color4B{255, 0, 0, 255}}})
        EXPECT_EQ(frame.pixel(p.x, p.y), p.expected)
            << "1:1 copy, pixel (" << p.x << "," << p.y << "): expected " << describe(p.expected) << ", got "
            << describe(frame.pixel(p.x, p.y));
    picture->release();
}

// Copies at one texel per pixel are cut at the output's edges and drawn from the nearest texel: every
// pixel on the output must be the picture's own, at the edges and mirrored alike.
TEST(SdlRenderer, OneToOneCopiesAtTheEdgesAndMirroredKeepEveryPixel) {
    Image image(8, 4);
    // Red gives the column and green the row, so no two texels are alike and any swap shows. Blue
    // stays between 60 and 200, so no texel equals the black background either.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, Color4B{uint8_t(30 * x), uint8_t(60 * y), uint8_t(200 - 20 * x), 255});
    Texture* picture = createTextureFromImage(image, "columns");
    picture->retain();
    auto renderer = SdlRenderer::createOffscreen(800, 480);
    ASSERT_TRUE(renderer);
    struct Case {
        const char* what;
        float x, y;   // design position of the picture's bottom-left corner
        bool mirror;  // drawn mirrored around its own box
    };
    // The 8x4 picture keeps 5 columns at the left edge, 3 at the right, and 2 rows each at the top
    // and bottom. At x = -20 it ends at -12, so the whole output must stay black.
    const Case cases[] = {{"cut at the left", -3, 100, false}, {"cut at the right", 797, 100, false},
                          {"cut at the top", 300, 478, false}, {"cut at the bottom", 300, -2, false},
                          {"off the output", -20, 100, false}, {"mirrored", 400, 200, true}};
    for (const Case& c : cases) {
        renderer->beginFrame(kBlack);
        // Mirroring sends x to c.x + 8 - x, so picture x 0..8 lands on 408..400, the same box as
        // without mirroring.
        const AffineTransform m =
            c.mirror ? AffineTransform{-1, 0, 0, 1, c.x + 8, c.y} : AffineTransform{1, 0, 0, 1, c.x, c.y};
        renderer->drawTexture(picture, Rect(0, 0, 8, 4), m, Size(8, 4), DrawState{});
        renderer->endFrame();
        Image frame;
        ASSERT_TRUE(renderer->readFrame(frame));
        int wrong = 0;
        for (int py = 0; py < 480; ++py)
            for (int px = 0; px < 800; ++px) {
                // Output pixel -> picture texel (the picture's row 0 is its top, design y + 4).
                const int tx = px - int(c.x), ty = py - (480 - int(c.y) - 4);
                // With c.y = 100 the picture's row 0 is frame row 480 - 100 - 4 = 376. With c.y =
                // 478 it would be row -2, so frame row 0 shows picture row 2.
                const bool inside = tx >= 0 && tx < 8 && ty >= 0 && ty < 4;
                const Color4B expected = inside ? image.pixel(c.mirror ? 7 - tx : tx, ty) : kBlack;
                // Pixels outside the picture are compared too, so anything drawn beyond its box
                // also counts as wrong.
                wrong += !(frame.pixel(px, py) == expected);
            }
        EXPECT_EQ(wrong, 0) << c.what << ": pixels not the picture's own";
    }
    picture->release();
}

// Draws rotated, mirrored, sheared and tinted quads, a mesh and a render target.
void drawSampleFrame(Renderer& renderer, Texture* picture, Texture* target) {
    renderer.beginFrame(Color4B{10, 20, 30, 255});
    renderer.drawSolidRect(Rect(0, 0, 800, 120), Color4B{90, 90, 90, 255});
    renderer.drawSolidRect(Rect(100, 50, 300, 300), Color4B{0, 0, 255, 100});
    DrawState tinted;
    tinted.color = Color3B{255, 128, 0};
    tinted.opacity = 200;
    const Rect all(0, 0, 16, 8);
    renderer.drawTexture(picture, all, AffineTransform{3, 0, 0, 3, 50, 300}, Size(16, 8), DrawState{});
    renderer.drawTexture(picture, all, AffineTransform{-3, 0, 0, 3, 250, 300}, Size(16, 8), tinted);
    renderer.drawTexture(picture, all, AffineTransform{0.8f, -2.4f, 2.4f, 0.8f, 400, 300}, Size(16, 8),
                         DrawState{});
    // The columns (3, 0) and (1.5, 3) are not at right angles, so this quad is no longer a
    // rectangle, unlike the turned one before it. It is counted as two triangles in the
    // statistics.
    renderer.drawTexture(picture, all, AffineTransform{3, 0, 1.5f, 3, 600, 300}, Size(16, 8), DrawState{});
    // Drawing goes into the target until the matching pop, which must come before the mesh below
    // uses that target as its texture.
    renderer.pushRenderTarget(target);
    // Covers the whole target with an opaque colour, so what an earlier run left in it cannot
    // influence the result.
    renderer.drawSolidRect(Rect(0, 0, 800, 480), Color4B{200, 50, 50, 255});
    renderer.drawTexture(picture, all, AffineTransform{10, 0, 0, 10, 100, 100}, Size(16, 8), DrawState{});
    renderer.popRenderTarget();
    const std::vector<Vertex2D> mesh = {
        {{500, 20}, {0, 0}, {255, 255, 255, 255}},
        {{780, 20}, {1, 0}, {255, 255, 255, 255}},
        {{640, 220}, {0.5f, 1}, {255, 255, 0, 255}},
    };
    renderer.drawTriangles(target, mesh, {0, 1, 2});
    renderer.endFrame();
}

// A window on the GPU renderer (SDL's offscreen video driver with Mesa's EGL; where there is none, the
// software renderer) frees a picture file's decoded pixels once they are on the device, keeps pixels
// made in code, and still draws both into screenshots.
TEST(SdlRenderer, GpuWindowFreesDecodedPixelsAfterUploadAndScreenshotsStillShowThem) {
    // The driver is chosen when the video subsystem starts, so the hint has to be set before that.
    // Override priority makes it win over an environment variable.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no offscreen video driver: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("gpu", 0, 0, 800, 480, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    TempDir dir;
    constexpr Color4B kBlue{0, 0, 255, 255};
    ASSERT_TRUE(Image(40, 40, kRed).savePng(dir.file("red.png")));
    std::string error;
    Texture* fromFile = loadTextureFile(dir.file("red.png"), &error);
    ASSERT_NE(fromFile, nullptr) << error;
    fromFile->retain();
    Texture* madeInCode = createTextureFromImage(Image(40, 40, kBlue), "blue");
    madeInCode->retain();
    {
        // The renderer lives in an inner block so that it is destroyed before the window it draws
        // to.
        auto renderer = SdlRenderer::createForWindow(window);
        ASSERT_TRUE(renderer);
        RecordProperty("renderer", renderer->backendName());
        renderer->beginFrame(kBlack);
        renderer->drawTexture(fromFile, Rect(0, 0, 40, 40), AffineTransform{1, 0, 0, 1, 100, 100},
                              Size(40, 40), DrawState{});
        renderer->drawTexture(madeInCode, Rect(0, 0, 40, 40), AffineTransform{1, 0, 0, 1, 300, 100},
                              Size(40, 40), DrawState{});
        renderer->endFrame();
        const auto* fileData = static_cast<const SdlTextureData*>(fromFile->data());
        const auto* codeData = static_cast<const SdlTextureData*>(madeInCode->data());
        // Which renderer a machine offers decides the expectation: software drawing needs the
        // pixels in memory at each draw, while a GPU keeps its own copy.
        if (renderer->isSoftware())
            EXPECT_NE(fileData->surface(), nullptr) << "the software renderer keeps the decoded pixels";
        else
            EXPECT_EQ(fileData->surface(), nullptr) << "the GPU renderer " << renderer->backendName()
                                                    << " kept the decoded pixels after the upload";
        EXPECT_NE(codeData->surface(), nullptr) << "pixels made in code have no file to come back from";

        ASSERT_TRUE(renderer->saveScreenshot(dir.file("shot.png")));
        const auto shot = Image::load(dir.file("shot.png"), &error);
        ASSERT_TRUE(shot) << error;
        // Design (120, 120) and (320, 120) are rows 480 - 120 from the top.
        EXPECT_EQ(describe(shot->pixel(120, 360)), describe(kRed)) << "the freed picture is missing";
        EXPECT_EQ(describe(shot->pixel(320, 360)), describe(kBlue));
        EXPECT_EQ(describe(shot->pixel(500, 360)), describe(kBlack));
    }
    fromFile->release();
    madeInCode->release();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Lifts the forced driver, so later tests in the same process are not tied to the offscreen
    // one.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, nullptr, SDL_HINT_OVERRIDE);
}

TEST(HeadlessRenderer, ScreenshotDrawsTheSameAsADirectRender) {
    TempDir dir;
    // The lower right quarter stays fully transparent, and the fills add opaque and
    // half-transparent parts, so the comparison covers blending at alpha 0, 180 and 255.
    Image image(16, 8, Color4B{0, 0, 0, 0});
    image.fillRect(0, 0, 8, 8, Color4B{255, 255, 0, 255});
    image.fillRect(8, 0, 8, 4, Color4B{0, 200, 255, 180});
    Texture* picture = createTextureFromImage(image, "sample");
    Texture* target = Texture::createRenderTarget(800, 480);
    picture->retain();
    target->retain();

    HeadlessRenderer headless;
    drawSampleFrame(headless, picture, target);
    // All five drawTexture calls count as quads, including the sheared one and the one drawn into
    // the target. The three solid rectangles likewise include the one in the target.
    EXPECT_EQ(headless.stats().quads, 5);
    EXPECT_EQ(headless.stats().solidRects, 3);
    EXPECT_EQ(headless.stats().triangles, 1 + 2) << "the mesh and the sheared quad";
    ASSERT_TRUE(headless.saveScreenshot(dir.file("headless.png")));

    auto direct = SdlRenderer::createOffscreen(800, 480);
    drawSampleFrame(*direct, picture, target);
    Image expected;
    ASSERT_TRUE(direct->readFrame(expected));
    auto got = Image::load(dir.file("headless.png"));
    ASSERT_TRUE(got.has_value());
    int differing = 0;
    for (int y = 0; y < 480; ++y) {
        // The comparison allows no tolerance: a single pixel that differs in one channel makes the
        // test fail.
        for (int x = 0; x < 800; ++x) differing += got->pixel(x, y) != expected.pixel(x, y);
    }
    EXPECT_EQ(differing, 0) << "pixels of the headless screenshot differ from a direct render";
    picture->release();
    target->release();
}

}  // namespace
}  // namespace eng
