// Whether the player's body is blocked by the computer's, on each side: the fight keeps the two flags every
// frame (and clears them when a fight ends or is left); the player's walk and the computer's lunge read them.
#pragma once

// A value the running fight keeps in its state (bound there while it lasts), else one of its own; it reads
// and writes like the plain value, and taking up or leaving a place carries the value along.
template <class T>
class SharedValue {
public:
    SharedValue() = default;
    SharedValue(const SharedValue&) = delete;
    operator T() const { return *_at; }
    SharedValue& operator=(T value) {
        *_at = value;
        return *this;
    }
    SharedValue& operator=(const SharedValue& other) {
        *_at = *other._at;
        return *this;
    }
    // Kept at `place` from now on (nullptr: its own again), with the value it has now.
    void keepAt(T* place) {
        T* next = place ? place : &_own;
        *next = *_at;
        _at = next;
    }
    bool isKeptAt(const T* place) const { return _at == place; }

private:
    T _own{};
    T* _at = &_own;
};

struct Contact {
    static inline SharedValue<bool> playerBlockedLeft;
    static inline SharedValue<bool> playerBlockedRight;
};
