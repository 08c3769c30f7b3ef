// Pool of objects whose release is deferred to the end of the current frame.
#pragma once

#include <cstddef>
#include <vector>

namespace eng {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& instance();

    void addObject(Ref* object);
    // Releases every pooled object once (an object autoreleased twice is released twice). Objects
    // autoreleased while draining are released in the same drain.
    void drain();
    size_t size() const { return _objects.size(); }
    bool contains(const Ref* object) const;

private:
    AutoreleasePool();
    std::vector<Ref*> _objects;
    std::vector<Ref*> _draining;
};

}  // namespace eng
