// Intrusive reference counting: objects start with one reference; the last release deletes them.
#pragma once

namespace eng {

class Ref {
public:
    void retain();
    // Deletes the object when the count reaches 0.
    void release();
    // Hands the caller's reference to the autorelease pool, which releases it at the end of the frame.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

    virtual ~Ref();

protected:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

private:
    unsigned _referenceCount = 1;
};

// Retains the new object, releases the old one; safe when both are the same.
template <typename T>
void assignRef(T*& slot, T* value) {
    if (slot == value) return;
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

}  // namespace eng
