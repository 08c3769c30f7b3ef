// Deferred releases, drained once at the end of every frame.
#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace eng {

AutoreleasePool::AutoreleasePool() {
    _objects.reserve(256);
    _draining.reserve(256);
}

AutoreleasePool& AutoreleasePool::instance() {
    // Never destroyed: objects may still be autoreleased while static destructors run.
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::addObject(Ref* object) {
    if (object) _objects.push_back(object);
}

void AutoreleasePool::drain() {
    // A release may delete objects that autorelease others; keep draining until the pool stays empty.
    while (!_objects.empty()) {
        _draining.swap(_objects);
        for (Ref* object : _draining) object->release();
        _draining.clear();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace eng
