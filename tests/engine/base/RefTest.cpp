// Reference counting, the autorelease pool and the resource folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/Resources.h"

using namespace eng;

namespace {

// Shared by all tests in the process, so a test that counts deletions sets it to zero after
// draining the pool.
int g_deleted = 0;

class Counted : public Ref {
public:
    // The object comes back with one reference that belongs to the pool. A caller who wants it
    // beyond the next drain must retain it.
    static Counted* create() {
        auto* c = new Counted();
        c->autorelease();
        return c;
    }
    ~Counted() override {
        ++g_deleted;
        if (onDelete) onDelete();
    }
    // Runs inside the destructor, which lets a test create new objects in the middle of a drain.
    void (*onDelete)() = nullptr;
};

}  // namespace

TEST(AutoreleasePool, DrainReleasesFactoryObjects) {
    // Objects left by earlier tests are deleted before the counter is reset, otherwise they would
    // be counted here.
    AutoreleasePool::instance().drain();
    g_deleted = 0;
    Counted* kept = Counted::create();
    Counted::create();
    kept->retain();
    // One reference is the pool's and one is the retain above.
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    AutoreleasePool::instance().drain();
    EXPECT_EQ(g_deleted, 1) << "the object nobody retained is deleted by the drain";
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(g_deleted, 2);
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
}

TEST(AutoreleasePool, ObjectsAutoreleasedWhileDrainingAreReleasedToo) {
    AutoreleasePool::instance().drain();
    g_deleted = 0;
    Counted* first = Counted::create();
    // The object made here has no onDelete of its own, so the chain ends after two deletions and
    // the drain can finish.
    first->onDelete = [] { Counted::create(); };
    AutoreleasePool::instance().drain();
    EXPECT_EQ(g_deleted, 2) << "the object created by a destructor during the drain must not linger";
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
}

TEST(AssignRef, RetainsNewReleasesOld) {
    Counted* a = Counted::create();
    Counted* b = Counted::create();
    Counted* slot = nullptr;
    assignRef(slot, a);
    assignRef(slot, a);
    EXPECT_EQ(a->getReferenceCount(), 2u) << "assigning the same object twice retains it once";
    assignRef(slot, b);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 2u);
    // Assigning null drops the slot's reference to b. Both objects are then held by the pool
    // alone, and the drain deletes them.
    assignRef(slot, static_cast<Counted*>(nullptr));
    AutoreleasePool::instance().drain();
}

TEST(Resources, ReadsRelativeToRoot) {
    const auto dir = std::filesystem::temp_directory_path() / "core_resources_test";
    std::filesystem::create_directories(dir / "sub");
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read back.
    std::ofstream(dir / "sub" / "a.txt", std::ios::binary) << "hello\n";
    Resources& res = Resources::instance();
    // Resources is a singleton; the old root is kept and put back so that later tests still find
    // their files.
    const std::string oldRoot = res.root();
    res.setRoot(dir.string());
    EXPECT_TRUE(res.exists("sub/a.txt"));
    EXPECT_EQ(res.read("sub/a.txt").value_or("<missing>"), "hello\n");
    EXPECT_FALSE(res.read("sub/missing.txt").has_value());
    EXPECT_FALSE(res.read("sub").has_value()) << "a folder is not a readable asset";
    EXPECT_EQ(res.fullPath("/abs/x.png"), "/abs/x.png") << "absolute paths stay as they are";
    res.setRoot(oldRoot);
    std::filesystem::remove_all(dir);
}
